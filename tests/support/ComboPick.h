#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

// Picks an entry of a drop-down list the way a user does with the keyboard: opens
// the list, moves to the entry and takes it with Enter. Unlike setCurrentIndex(),
// this raises the list's user events, also for the entry already selected.
inline void pickEntry(QComboBox& list, int row) {
    list.showPopup();
    QAbstractItemView* view = list.view();
    view->setCurrentIndex(list.model()->index(row, list.modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
}
