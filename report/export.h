// File > Export (with saving on): the open model written into the data
// directory as text in the format pnmodel reads (NAME.TXT), as its data
// table for a spreadsheet (NAME.CSV), or as the decision record in JSON
// (NAME.JSON) or as a web page (NAME.HTML), as pnreport writes them. The user
// picks the form, names the file as Save As asks for a name, and is asked
// before a file of that name is replaced.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace pn {

enum class ExportForm { Text, Csv, Json, Html };

// The file's extension (".TXT", ".CSV", ".JSON", ".HTML").
std::string_view ExtensionOf(ExportForm form);

// Writes the open model in that form; returns what of it the form cannot
// carry (each a sentence), as the text format reports it.
std::vector<std::string> WriteExport(ExportForm form, std::ostream& out);

// The command: the form from a pull-down, the name, the file; the prompt line
// says what was written where, a box why nothing was.
void ExportModel();

}  // namespace pn
