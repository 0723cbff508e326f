#include "race/import/XlsxModule.h"

#include "platform/FeatureModule.h"

#include <QCoreApplication>

SpreadsheetReading XlsxModule::Read(const QByteArray& workbook, const SpreadsheetLimits& limits) {
    // Loaded once and kept for the program's life, like every module.
    static FeatureModule module(QString::fromLatin1(name), QCoreApplication::applicationFilePath());
    const auto read = module.function<Factory>(factory);
    if (read == nullptr)
        return {{},
                QStringLiteral("Arbeitsmappen (.xlsx) können nicht gelesen werden: %1")
                    .arg(module.errorString())};
    SpreadsheetReading reading;
    read(&workbook, &limits, &reading);
    return reading;
}
