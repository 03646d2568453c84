// Programs of the desktop that check what the program did (xclip reading the clipboard it owns).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zv::test {

// Whether the program runs on an X server.
bool OnX11();
// Runs a program to its end, given `input` (unless null), while this one keeps serving the
// clipboard it owns; what the program printed ("not started" when it could not start).
QByteArray RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = {});

}  // namespace zv::test
