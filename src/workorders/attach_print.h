// Printing a work order's attachments after its page: never, always or
// after a question (ATTACHPRINT), and only the kinds ATTACHTYPES ticks
// (Word documents, Excel workbooks, PDF files, Visio drawings, told by the
// path's extension). Each file goes to the desktop's print handler; a
// program or script is never handed over.
#pragma once

#include <string>
#include <string_view>

namespace core {
class Program;
}

namespace workorders {

// The kinds that print, by their flag position in ATTACHTYPES.
enum class AttachKind { None = 0, Word = 1, Excel = 2, Pdf = 3, Visio = 4 };
// The kind of a path: the text after its last "." (the whole path without
// one), trimmed, in capitals.
AttachKind AttachPrintKind(std::string_view path);

// Prints the enabled kinds among the open order's attachments (WOAttach),
// with the progress window, the window in front disabled meanwhile and
// enabled again on every way out. PV309.
void PrintWOAttachments(core::Program& p, const std::string& woNum);

// The printers of the four kinds: each resolves the stored path and hands
// the file to the shell's print; a refusal shows the kind's "could not
// launched" message (the PDF printer reports nothing).
void PrintWordAttachment(core::Program& p, const std::string& path);
void PrintExcelAttachment(core::Program& p, const std::string& path);
void PrintPDFAttachment(core::Program& p, const std::string& path);
void PrintVisioAttachment(core::Program& p, const std::string& path);

}  // namespace workorders
