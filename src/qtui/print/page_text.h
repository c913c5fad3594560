// The text of a page file, a chunk at a time, decoded in the character set
// the page names. Each chunk ends where a new one can be decoded on its own
// (before a '<', which no multibyte character of a character set that
// leaves ASCII as it is holds; at a whole character of UTF-16 or UTF-32),
// so that a chunk is read again alone, from where it begins in the file,
// as it was read the first time.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qtui::detail {

inline constexpr int kChunkBytes = 256 * 1024;

class ChunkReader {
 public:
  virtual ~ChunkReader() = default;
  // Reads the next chunk: its text, and where it begins in the file; false
  // at the file's end.
  virtual bool Read(QString& text, qint64& at) = 0;
  virtual qint64 BytesRead() const = 0;
  virtual qint64 Size() const = 0;
  // The character set, by its name, to read the file with again.
  virtual QByteArray Encoding() const = 0;
};

class FileChunks : public ChunkReader {
 public:
  // From the file's start, in the character set its head names (UTF-8
  // when it names none).
  explicit FileChunks(const QString& path);
  // From the chunk that begins at `at`, in `encoding`.
  FileChunks(const QString& path, const QByteArray& encoding, qint64 at);
  bool Ok() const { return ok_; }

  bool Read(QString& text, qint64& at) override;
  qint64 BytesRead() const override { return at_; }
  qint64 Size() const override { return size_; }
  QByteArray Encoding() const override { return encoding_; }

 private:
  qsizetype ChunkEnd(const QByteArray& bytes) const;

  QFile file_;
  bool ok_ = false, wide_ = false;
  QByteArray encoding_;
  QByteArray pending_;
  qint64 at_ = 0, size_ = 0;
};

// A text already in memory, as one chunk.
class TextChunks : public ChunkReader {
 public:
  explicit TextChunks(QString text) : text_(std::move(text)) {}
  bool Read(QString& text, qint64& at) override;
  qint64 BytesRead() const override { return done_ ? 1 : 0; }
  qint64 Size() const override { return 1; }
  QByteArray Encoding() const override { return "UTF-16"; }

 private:
  QString text_;
  bool done_ = false;
};

}  // namespace qtui::detail
