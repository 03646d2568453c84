// "Printer Resolution": asks for a picture resolution in dots per inch, as decimal text.
#pragma once

#include <string>

namespace zv {

constexpr int kPrinterResolutionDialog = 4100;
constexpr int kPrinterResolutionEdit = 873;
constexpr int kPrinterDefaultButton = 875;

// Shows resolution (cut to the dialogs' 239 characters) for editing: 1 for OK with the text
// typed in resolution, 0 for Cancel with resolution as it was.
int RunPrinterResolutionDialog(std::string& resolution);

}  // namespace zv
