// The cover: addressee, project name, the printed date in the Japanese era
// and the own company name, from what the print dialog stored in the project.
#pragma once

#include "output/PrintItemBase.h"

#include <QDate>
#include <QString>

class clsPrintItem表紙 : public PrintItemBase
{
public:
    void SetData() override;

    // The date as the cover prints it: by the project's date choice, today,
    // the stored date, or none.
    static QString DateText(int32_t dateClassID, const QString &year, const QString &month, const QString &day,
                            const QDate &today);
};
