#include "core/print_page.h"

#include <cctype>
#include <memory>

#include "core/frmAbout.h"
#include "core/frmRepHdr.h"
#include "core/program.h"
#include "host/addins.h"
#include "host/automation.h"
#include "jet/path.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace core {

namespace {

constexpr std::string_view kFieldOpen = "&middot;F";
constexpr std::string_view kFieldClose = "&middot;";
constexpr std::string_view kUserToken = "////USER\\\\\\\\";
constexpr std::string_view kHeaderToken = "CMP.JPG";
constexpr std::string_view kBodyToken = "*FXXX";
constexpr std::string_view kTitleToken = "_F97!";

// The field name at the start of `rest` ("12", "23A") when a closing
// entity follows it, else "".
std::string_view FieldName(std::string_view rest) {
  size_t n = 0;
  while (n < rest.size() && n < 3 && std::isdigit(static_cast<unsigned char>(rest[n]))) ++n;
  if (n == 0) return {};
  if (n < rest.size() && rest[n] == 'A') ++n;
  if (rest.substr(n, kFieldClose.size()) != kFieldClose) return {};
  return rest.substr(0, n);
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendHtmlEscaped(out, text);
  return out;
}

void AppendHtmlEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

std::string FillTemplateLine(std::string_view line, const TokenFill& fill) {
  std::string out;
  out.reserve(line.size());
  size_t i = 0;
  while (i < line.size()) {
    const std::string_view rest = line.substr(i);
    if (fill.field && rest.substr(0, kFieldOpen.size()) == kFieldOpen) {
      const std::string_view name = FieldName(rest.substr(kFieldOpen.size()));
      if (!name.empty()) {
        if (std::optional<std::string> value = fill.field(name)) {
          out += *value;
          i += kFieldOpen.size() + name.size() + kFieldClose.size();
          continue;
        }
      }
    }
    if (fill.user && rest.substr(0, kUserToken.size()) == kUserToken) {
      out += *fill.user;
      i += kUserToken.size();
      continue;
    }
    if (fill.headerImage && rest.substr(0, kHeaderToken.size()) == kHeaderToken) {
      out += *fill.headerImage;
      i += kHeaderToken.size();
      continue;
    }
    if (fill.body && rest.substr(0, kBodyToken.size()) == kBodyToken) {
      out += *fill.body;
      i += kBodyToken.size();
      continue;
    }
    if (fill.reportTitle && rest.substr(0, kTitleToken.size()) == kTitleToken) {
      out += *fill.reportTitle;
      i += kTitleToken.size();
      continue;
    }
    out += line[i++];
  }
  return out;
}

bool NamesHeaderImage(std::string_view line) {
  return vb::UCase(std::string(line)).find(kHeaderToken) != std::string::npos;
}

HostPrintLines ReadHostPrintLines(Program& p) {
  std::unique_ptr<host::HostLibrary> lib =
      p.Automation().CreateObjectAs<host::HostLibrary>(host::kHostLibraryProgId);
  lib->BSLMS(p.Profile().constants.accessTag);
  lib->setDTFormat(p.Flags.DateFmt);
  lib->QivoPath(p.Paths.HostAppFolder);
  HostPrintLines lines;
  for (int i = 0; i < 9; ++i) lines.company[i] = lib->compinfo(i + 1);
  for (int i = 0; i < 4; ++i) lines.support[i] = lib->qSupport(i + 1);
  return lines;
}

std::optional<std::string> SharedField(Program& p, const HostPrintLines& host,
                                       std::string_view field) {
  if (field.empty() || field.back() == 'A') return std::nullopt;
  const int n = std::stoi(std::string(field));
  const vb::Variant now(vb::Now());
  const UserRec& u = p.UserInfo;
  auto page = [](const std::string& text) { return HtmlEscape(text); };
  if (n == 39) return page(vb::Format(now, p.Flags.DateFmt) + " " + vb::Format(now, "hh:mm:ss am/pm"));
  if (n >= 43 && n <= 51) return page(host.company[n - 43]);
  if (n >= 52 && n <= 55) return page(host.support[n - 52]);
  switch (n) {
    case 56: return page(vb::Format(now, p.Flags.DateFmt));
    case 57: return page(vb::Format(now, "hh:mm:ss am/pm"));
    case 58: return page(u.FullName);
    case 59: return page(u.AcctID);
    case 60: return page(u.JobTitle);
    case 61: return page(u.UserClass);
    case 62: return page(u.EMailAddr);
    case 63: return page(u.Info12);
    case 64: return page(u.Info13);
    case 65:
      return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
             std::to_string(kVersionRevision);
    case 66: return page(p.Profile().constants.legalNotice);
    case 67: return page(p.DataFolder);
    default: return std::nullopt;
  }
}

std::optional<std::string> OwnHeaderImage(Program& p) {
  LoadRepHdrOptions(p);
  frmRepHdr& h = p.Form<frmRepHdr>();
  if (!h.Option2.Value()) return std::nullopt;
  return HtmlEscape(h.Text1.Text());
}

std::optional<std::string> OwnHeaderImageUrl(Program& p) {
  LoadRepHdrOptions(p);
  frmRepHdr& h = p.Form<frmRepHdr>();
  if (!h.Option2.Value()) return std::nullopt;
  // Every byte but the unreserved ones and the path's own slashes is
  // percent-encoded, so that "#", "?", "%" and blanks stay part of the name.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  const std::string path = h.Text1.Text();
  if (path.empty() || path.front() != '/') url += '/';
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return HtmlEscape(url);
}

std::string FindTemplate(Program& p, std::string_view name) {
  if (std::optional<std::string> path = jet::FindPath(JoinPath(p.AppFolder, name))) return *path;
  throw vb::Error(53, "File not found: " + std::string(name));
}

std::string PageFilePath(Program& p) {
  const std::string wanted = JoinPath(p.AppFolder, kPageFile);
  std::optional<std::string> path = jet::ResolveNewPath(wanted);
  return path ? *path : wanted;
}

}  // namespace core
