// A small open project for the label helpers: units, aspect ratio, one
// type's sixteen labels and the rows' values, set by each test. While it
// lives it is the installed project.
#pragma once

#include "foundation/LabelProject.h"

#include <QMap>
#include <QString>

#include <array>
#include <functional>

class FakeLabelProject : public modPublic::LabelProject
{
public:
    FakeLabelProject()
    {
        modPublic::setLabelProject(this);
    }
    ~FakeLabelProject() override
    {
        modPublic::setLabelProject(nullptr);
    }

    int32_t AturyokuTaniBangou() override { return pressureUnit; }
    int32_t KancyouTaniBangou() override { return lengthUnit; }
    double AsupekutoHi() override { return aspectRatio; }
    int32_t KyokubuTeikouBangou(int32_t K, int32_t M) override { return rowTypes.value(key(K, M), 0); }
    double KyokubuTeikouNyuuryokuchi(int32_t K, int32_t M, int32_t j, int32_t i) override
    {
        return values.value(key(K, M) + QStringLiteral("/%1%2").arg(j).arg(i), -1);
    }
    QString NyuuryokuKoumoku(int32_t typeNumber, int32_t j, int32_t i, int32_t K, int32_t M) override
    {
        if (K > 0 && M > 0 && blanked && blanked(K, M, j, i))
            return {};
        return labels.value(typeNumber).at(j * 4 + i);
    }
    QString KeisuuTableName(int32_t typeNumber) override { return tables.value(typeNumber); }
    dao::Database *Database() override { return database; }
    bool TableExists(const QString &name) override { return existing.contains(name); }

    // Labels of a type, row by row: j = 0 first, i = 0..3 within it.
    void setLabels(int32_t typeNumber, const QStringList &sixteen)
    {
        QStringList all = sixteen;
        while (all.size() < 16)
            all.append(QString());
        labels[typeNumber] = all;
    }
    void setRow(int32_t K, int32_t M, int32_t typeNumber) { rowTypes[key(K, M)] = typeNumber; }
    void setValue(int32_t K, int32_t M, int32_t j, int32_t i, double value)
    {
        values[key(K, M) + QStringLiteral("/%1%2").arg(j).arg(i)] = value;
    }

    int32_t pressureUnit = 0;
    int32_t lengthUnit = 0;
    double aspectRatio = 4;
    QMap<int32_t, QString> tables;
    QStringList existing;
    dao::Database *database = nullptr;
    // An item that the row's choices exclude reads "" in the row's context.
    std::function<bool(int32_t K, int32_t M, int32_t j, int32_t i)> blanked;

private:
    static QString key(int32_t K, int32_t M) { return QStringLiteral("%1/%2").arg(K).arg(M); }
    QMap<int32_t, QStringList> labels;
    QMap<QString, int32_t> rowTypes;
    QMap<QString, double> values;
};
