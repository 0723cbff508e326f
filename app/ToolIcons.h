#pragma once

#include <QIcon>

// The protocol tool bar's pictures, drawn in code. The disabled look is the
// style's greyed version of each picture.
namespace ToolIcons {

QIcon newProtocol();
QIcon open();
QIcon save();
QIcon word();
QIcon excel();
QIcon deleteFile();
QIcon resumeRun();

} // namespace ToolIcons
