// Exporting rich text through the translation table: templates of the table expanded into an
// output text, each node class writing itself (eExpr::exportText) through the calls below.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ports/port.h"
#include "richtext/enode.h"

namespace zv {

class eChar;

constexpr int kErrUnmatchedStyleClose = 649;

// Called for the letter escapes of a template ("?a" gives 0, "?B" 1).
using TemplateCallback = std::function<void(int index)>;

// Writes entry n of table t to the export output, calling back for its letter escapes.
void ExpandTemplate(int table, int entry, const TemplateCallback* callback);
// The entry with only its "??", "?.", "?," and decimal escapes resolved.
std::string ResolveTableEntry(int table, int entry);
// The node exported through the process-wide table (its entry 127 expanded).
std::string ExportThroughTable(eExpr& node, const RGBColour& background, bool noBackground);
// The node as plain text for other programs, through the plain-text table (which becomes the
// process-wide table).
std::string ExportPlainText(eExpr& node, const RGBColour& background, bool noBackground);
std::string EscapeHtmlText(std::string_view text);

// For the node classes' exportText.
void WriteExportText(std::string_view text);
// The style changes a character's style makes after the last one exported.
void ExportCharStyle(const eChar& character);
// Each byte through the current character table.
void ExportBytes(std::string_view bytes);
// Child n of the node exported, or '?' and the letter 'a' + n when there is none.
void ExportChild(const eExpr& node, int n);
// Entry n of the structure table whose letters are the node's children.
void ExportWithChildren(const eExpr& node, int entry);

}  // namespace zv
