/*
 * Turns HTML bytes into text, either whole or chunk by chunk, so that a large file need not be in
 * memory at once. A file's encoding is settled once, on opening, and each chunk is then decoded by
 * a fresh decoder. Chunks must therefore end between characters, and bytes past the cut wait in
 * pending_ to lead the next chunk. Each read also reports the byte offset where its chunk begins.
 */
#include "qtui/print/page_text.h"

#include <QStringDecoder>
#include <cstring>
#include <utility>

#include "qtui/print/html_slices.h"

namespace qtui::detail {

namespace {

bool IsUtf16Or32(const QByteArray& encoding) {
  const QByteArray e = encoding.toLower();
  return e.startsWith("utf-16") || e.startsWith("utf-32") || e.startsWith("utf16") ||
         e.startsWith("utf32");
}

}  // namespace

QString DecodeHtml(const QByteArray& bytes) {
  QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  return decoder.decode(bytes);
}

FileChunks::FileChunks(const QString& path) : FileChunks(path, QByteArray(), 0) {}

FileChunks::FileChunks(const QString& path, const QByteArray& encoding, qint64 at) : file_(path) {
  ok_ = file_.open(QIODevice::ReadOnly);
  if (!ok_) return;
  size_ = file_.size();
  // A known encoding is taken as given, since the bytes at `at` may lie far past the file's
  // declaration; `at` must be a character's first byte.
  if (!encoding.isEmpty()) {
    encoding_ = encoding;
    file_.seek(at);
    at_ = at;
  } else {
    const QByteArray head = file_.peek(4096);
    QStringDecoder sniffed = QStringDecoder::decoderForHtml(head);
    encoding_ = sniffed.isValid() && sniffed.name() ? QByteArray(sniffed.name()) : "UTF-8";
    // A byte-order mark names the order of UTF-16 and UTF-32 for good.
    auto starts = [&](const char* bom, qsizetype n) {
      return head.size() >= n && std::memcmp(head.constData(), bom, static_cast<size_t>(n)) == 0;
    };
    // The four-byte marks go first: UTF-32LE's FF FE 00 00 also begins with UTF-16LE's FF FE.
    if (starts("\xFF\xFE\x00\x00", 4)) {
      encoding_ = "UTF-32LE";
    } else if (starts("\x00\x00\xFE\xFF", 4)) {
      encoding_ = "UTF-32BE";
    } else if (starts("\xFF\xFE", 2)) {
      encoding_ = "UTF-16LE";
    } else if (starts("\xFE\xFF", 2)) {
      encoding_ = "UTF-16BE";
    }
  }
  wide_ = IsUtf16Or32(encoding_);
}

bool FileChunks::Read(QString& text, qint64& at) {
  if (!ok_) return false;
  QByteArray bytes = std::exchange(pending_, {});
  while (bytes.size() < kChunkBytes) {
    const QByteArray more = file_.read(kChunkBytes - bytes.size());
    if (more.isEmpty()) break;
    bytes += more;
  }
  if (bytes.isEmpty()) return false;
  const bool end = file_.atEnd();
  qsizetype cut = bytes.size();
  // At the file's end everything left is handed out, so nothing stays pending.
  if (!end) cut = ChunkEnd(bytes);
  pending_ = bytes.mid(cut);
  bytes.truncate(cut);
  at = at_;
  at_ += cut;
  QStringDecoder decoder(encoding_.constData());
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  text = decoder.decode(bytes);
  return true;
}

// Where a chunk of `bytes` ends: before its last '<'; where it has none,
// after the last whole character, as far as that can be told.
qsizetype FileChunks::ChunkEnd(const QByteArray& bytes) const {
  const qsizetype n = bytes.size();
  if (wide_) return n - n % 4;
  const qsizetype lt = bytes.lastIndexOf('<');
  // A '<' at 0 does not count: cutting there would give an empty chunk and no progress.
  if (lt > 0) return lt;
  qsizetype cut = n;
  // UTF-8: back to a character's first byte.
  while (cut > n - 4 && cut > 1 && (static_cast<unsigned char>(bytes[cut - 1]) & 0xC0) == 0x80)
    --cut;
  // With a tail of E2 82, the loop drops 82 and this drops E2, so both wait for the next chunk.
  if (cut > 1 && static_cast<unsigned char>(bytes[cut - 1]) >= 0xC0) --cut;
  return cut;
}

// Gives the whole text once, at offset 0, then false.
bool TextChunks::Read(QString& text, qint64& at) {
  if (done_) return false;
  done_ = true;
  text = std::move(text_);
  at = 0;
  return true;
}

}  // namespace qtui::detail
