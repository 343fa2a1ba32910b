// A project for the print items and the print dialog: a working copy of the
// shipped master opened as the program's document, the label helpers and the
// calculation connected, the template of the build where the dialog looks
// for it, and a temporary folder of its own. Rows are written with their
// computed values as given, so that the sheets can be checked cell by cell.
#pragma once

#include "common/ShippedProject.h"

#include "OutputFixture.h"

#include "foundation/modPublic.h"
#include "output/clsPrintItems.h"
#include "output/frmInsatu.h"
#include "platform/Cp932.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "project/clsBukkenData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

namespace outputtest {

// The straight round duct of the shipped master.
inline constexpr int32_t kRoundDuct = 2;

// One detail row as the calculation would have left it.
struct Row
{
    int32_t M = 1;
    QString start, end;
    int32_t type = kRoundDuct;
    int32_t fuuryou = 1000;
    double fuusoku = 5.0;
    double douatu = 15.0;
    int32_t diameter = 300;
    int32_t width = -1, height = -1;
    int32_t length = 1500;
    double taniTeikou = 1.2;
    double teikou = 1.8;
    double teikouKei = 10.0;
    double keisuu = -1;
    int32_t material = 1;
    QString bikou;
};

class PrintProject : public testsupport::ShippedProject
{
protected:
    void SetUp() override
    {
        setUpProject(QStringLiteral("print"), [this] {
            addTestType();
            if (drawingProject())
                setEditType(1);
            modPublic::TempFolder = testsupport::makeTempFolder(QStringLiteral("temp"));
            modPublic::DocumentFolder = testsupport::makeTempFolder(QStringLiteral("documents"));
            qputenv("TMPDIR", modPublic::TempFolder.toUtf8());
            frmInsatu::TemplateFolder = QFileInfo(QString::fromUtf8(ZEL_TEMPLATE_FILE)).absolutePath();
        });
    }

    void TearDown() override
    {
        ShippedProject::TearDown();
        frmInsatu::TemplateFolder.clear();
    }

    // A project of the drawing kind (the systems drawn as isometric drawings).
    virtual bool drawingProject() const { return false; }
    void setEditType(int32_t type)
    {
        auto db = dao::Database::Open(projectPath, true, false);
        auto rs = db->OpenTable(QStringLiteral("Information"));
        rs->MoveFirst();
        rs->Edit();
        rs->setValue(QStringLiteral("EditTypeID"), type);
        rs->Update();
        rs->Close();
        db->Close();
    }

    // A type of its own for the input-item texts: a selection item and a
    // length item (number 150, unused by the master).
    static constexpr int32_t kTestType = 150;
    static inline const QString kSelection = QStringLiteral("ベーン形状;単板;二重板(翼形);");
    static inline const QString kLength = QStringLiteral("長");
    void addTestType()
    {
        auto db = dao::Database::Open(projectPath, true, false);
        auto rs = db->OpenTable(QStringLiteral("局部抵抗"));
        // The list positions run 1..n without gaps.
        const int32_t last = rs->RecordCount();
        rs->AddNew();
        rs->setValue(QStringLiteral("RecNum"), kTestType);
        rs->setValue(QStringLiteral("HyoujiJun"), last + 1);
        rs->setValue(QStringLiteral("Meisyou"), QStringLiteral("試験用"));
        rs->setValue(QStringLiteral("Bunrui_ID1"), 1);
        rs->setValue(QStringLiteral("Bunrui_ID2"), 1);
        rs->setValue(QStringLiteral("NyuuryokuKoumoku_01"), QStringLiteral("Q-+"));
        rs->setValue(QStringLiteral("NyuuryokuKoumoku_02"), kSelection);
        rs->setValue(QStringLiteral("NyuuryokuKoumoku_03"), kLength);
        rs->Update();
        rs->Close();
        db->Close();
    }

    // A project in mmH2O of rare figures: its first system has the factor
    // 1.20, an air handler of 500 Pa and a main duct of 3,000 mm carrying
    // 999,999 m3/h, whose velocity and pressures at the printed 1,199,999
    // m3/h are ordinary ones. Returns the system's rows.
    std::vector<Row> makeRareFigureProject()
    {
        b->setAturyokuTaniBangou(1);
        std::vector<Row> list = rows(2);
        list[0].fuuryou = 999999;
        list[0].diameter = 3000;
        makeSystem(1, QStringLiteral("系統1"), list);
        b->setFuuryouHi(1, 1.2);
        b->setKuuchoukiTeikou(1, 500);
        return list;
    }

    void makeSystem(int32_t K, const QString &name, const std::vector<Row> &rows)
    {
        b->EnsureKeitou(K);
        b->setKeitouMei(K, name);
        for (const Row &r : rows)
            makeRow(K, r);
    }

    void makeRow(int32_t K, const Row &r)
    {
        b->EnsureMeisai(K, r.M, r.start, r.end);
        b->setKukanStart(K, r.M, r.start);
        b->setKukanEnd(K, r.M, r.end);
        b->setKyokubuTeikouBangou(K, r.M, r.type);
        b->setKyokubuTeikouMeisyou(K, r.M, QStringLiteral("行%1").arg(r.M));
        b->setFuuryou(K, r.M, r.fuuryou);
        b->setFuusoku(K, r.M, r.fuusoku);
        b->setDouatu(K, r.M, r.douatu);
        b->setDakutoSunpou_Cyokkei(K, r.M, r.diameter);
        b->setDakutoSunpou_Haba(K, r.M, r.width);
        b->setDakutoSunpou_Takasa(K, r.M, r.height);
        b->setKancyou(K, r.M, r.length);
        b->setTaniTeikou(K, r.M, r.taniTeikou);
        b->setTeikou(K, r.M, r.teikou);
        b->setTeikouKei(K, r.M, r.teikouKei);
        b->setTeikouKeisuu(K, r.M, r.keisuu);
        b->setBikou(K, r.M, r.bikou);
        // The type's input items, for a recalculation to start from.
        for (int32_t j = 0; j <= 3; ++j) {
            for (int32_t i = 0; i <= 3; ++i) {
                const QString label = b->NyuuryokuKoumoku(r.type, j, i, K, r.M);
                if (label.isEmpty() || label.contains(u';'))
                    continue;
                const QString symbol = modPublic::GetKigou(label);
                const double value = symbol == u"Q"   ? r.fuuryou
                                     : symbol == u"D" ? r.diameter
                                     : symbol == u"W" ? r.width
                                     : symbol == u"H" ? r.height
                                     : symbol == u"長" || symbol == u"管" ? r.length
                                                                         : -1;
                if (value != -1)
                    b->setKyokubuTeikouNyuuryokuchi(K, r.M, j, i, value);
            }
        }
        if (r.material != 0) {
            b->setDakutoZaishituBangou(K, r.M, r.material);
            b->setDakutoZaishituMeisyou(K, r.M, b->ZaishituMeisyou(r.material));
        }
        // The material setter recalculates; the values stand as given.
        b->setFuusoku(K, r.M, r.fuusoku);
        b->setDouatu(K, r.M, r.douatu);
        b->setTaniTeikou(K, r.M, r.taniTeikou);
        b->setTeikou(K, r.M, r.teikou);
        b->setTeikouKei(K, r.M, r.teikouKei);
        b->setTeikouKeisuu(K, r.M, r.keisuu);
    }

    // The types of the master (and the test type): number and name.
    std::vector<std::pair<int32_t, QString>> masterTypes()
    {
        std::vector<std::pair<int32_t, QString>> types;
        auto rs = b->Database()->OpenTable(QStringLiteral("局部抵抗"));
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            types.emplace_back(rs->value(QStringLiteral("RecNum")).toInt(), rs->value(QStringLiteral("Meisyou")).toString());
        rs->Close();
        return types;
    }

    // The types of the master with the longest names (in code page 932
    // bytes), longest first: number and name.
    std::vector<std::pair<int32_t, QString>> longestTypes(size_t count)
    {
        std::vector<std::pair<int32_t, QString>> types = masterTypes();
        std::stable_sort(types.begin(), types.end(), [](const auto &l, const auto &r) {
            return cp932::byteLength(l.second) > cp932::byteLength(r.second);
        });
        types.resize(std::min(types.size(), count));
        return types;
    }

    // Every type of the master on a row of its own of system K (one
    // section), named as the master names it and given the longest inputs
    // it takes: each selection item its longest option, each other item the
    // largest value its input accepts; the rows' materials are the two with
    // the longest names. Returns the types' names.
    QStringList makeCatalogueSystem(int32_t K)
    {
        b->EnsureKeitou(K);
        b->setKeitouMei(K, QStringLiteral("系統%1").arg(K));
        QStringList names;
        int32_t M = 0;
        for (const auto &[type, name] : masterTypes()) {
            Row r = rows(1).front();
            r.M = ++M;
            r.type = type;
            // The two longest material names by turns, so that no row shows
            // the ditto mark.
            r.material = M % 2 ? 7 : 2;
            makeRow(K, r);
            b->setKyokubuTeikouMeisyou(K, M, name);
            names << name;
            for (int32_t j = 0; j <= 3; ++j) {
                for (int32_t i = 0; i <= 3; ++i) {
                    const QString label = b->NyuuryokuKoumoku(type, j, i, K, M);
                    if (label.isEmpty())
                        continue;
                    double value = 0;
                    if (label.contains(u';')) {
                        const QStringList options = label.split(u';').mid(1, label.count(u';') - 1);
                        for (qsizetype n = 0; n < options.size(); ++n)
                            if (options[n].section(u'!', 0, 0).size() > options[qsizetype(value)].section(u'!', 0, 0).size())
                                value = double(n);
                    } else {
                        double lowest = 0;
                        modPublic::Get_NyuuryokuHani(label, type, lowest, value);
                        // A length entered in metres is kept in millimetres.
                        if ((label.contains(u'長') || label.contains(u'管')) && b->KancyouTaniBangou() == 0)
                            value *= 1000;
                    }
                    b->setKyokubuTeikouNyuuryokuchi(K, M, j, i, value);
                }
            }
        }
        return names;
    }

    // n rows 1..n of one section "A"～"B".
    static std::vector<Row> rows(int32_t n, const QString &start = QStringLiteral("A"),
                                 const QString &end = QStringLiteral("B"))
    {
        std::vector<Row> list;
        for (int32_t M = 1; M <= n; ++M) {
            Row r;
            r.M = M;
            r.start = start;
            r.end = end;
            list.push_back(r);
        }
        return list;
    }

};

// The print items of one run into the build's template, opened as a run
// opens it.
struct ItemRun
{
    ItemRun() : ItemRun(xlsx::readWorkbook(QString::fromUtf8(ZEL_TEMPLATE_FILE))) {}
    explicit ItemRun(const xlsx::Workbook &design) : open(design) {}

    OpenBook open;
    clsPrintItems items;

    bool run(std::initializer_list<int32_t> kinds, std::vector<int32_t> systems)
    {
        items.Init(gBukkenData, std::move(systems));
        for (int32_t kind : kinds)
            items.Add(kind);
        return items.SetData(*open.book);
    }
    QStringList sheetNames() const
    {
        QStringList names;
        for (const xlsx::Sheet &s : open.creator.book().sheets)
            names << s.name;
        return names;
    }
    // The value at a marker's page-1 place moved down by `rows`.
    QVariant at(const QString &sheet, int32_t marker, int32_t rows = 0)
    {
        const int index = open.creator.book().sheetIndex(sheet);
        EXPECT_GE(index, 0) << sheet.toStdString();
        if (index < 0)
            return {};
        open.creator.setCurrentSheet(index);
        int col = 0, row = 0;
        open.creator.FindMarker(QStringLiteral("#%1").arg(marker), &col, &row);
        return open.creator.sheet(index).value(row + rows, col);
    }
    // The rows of one page block of a sheet.
    int32_t pageRows(const QString &sheet)
    {
        return open.book->Sheets()->FindByName(sheet)->PageRows();
    }
};

} // namespace outputtest
