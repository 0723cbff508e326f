#pragma once

#include "race/import/StartListColumns.h"

#include <QDialog>
#include <array>

class QComboBox;
class QDialogButtonBox;

// "Spalten zuordnen": which column of the file fills which field of the start list, each
// field chosen from the file's headings or none; the start number must have a column.
class ColumnMappingDialog final : public QDialog {
    Q_OBJECT
public:
    ColumnMappingDialog(const QStringList& headings, const ColumnMapping& proposed,
                        QWidget* parent = nullptr);

    ColumnMapping mapping() const;
    QComboBox* fieldBox(StartListField field) const { return boxes_[std::size_t(field)]; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    void allowOk();

    std::array<QComboBox*, StartListFieldCount> boxes_{};
    QDialogButtonBox* buttons_ = nullptr;
};
