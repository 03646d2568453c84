// The comment editor of the program: binds the view's comment requests (editing, new comments,
// comment styles, the editor's highlight) and a comment row's text layout and drawing to the
// rich-text library's comment editing. Installed at start-up.
#pragma once

namespace zv {

void InstallCommentServices();
void RemoveCommentServices();

}  // namespace zv
