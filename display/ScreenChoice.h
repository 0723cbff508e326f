#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QScreen;
class QWidget;

// The screens as the operator picks among them: "2: HDMI-1 (1920 × 1080)".
QStringList ScreenNames(const QList<QScreen*>& screens);

// The screen for the board. With one screen, that one; with more, the operator picks
// one in a small dialog that offers the screen picked last (by its name) first.
// Null when the operator cancels.
QScreen* ChooseScreen(QWidget* parent, const QString& pickedLast);
