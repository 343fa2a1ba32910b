#include "drawing/editor/CanvasTools.h"

#include "drawing/edit/modEditObject.h"

CanvasToolTable MakeCanvasTools(frmCanvasMain &editor)
{
    CanvasToolTable tools;
    auto point = [&](int16_t type, PointTool::Place place, const QString &firstLine = QString()) {
        tools[size_t(type)] = std::make_unique<PointTool>(editor, std::move(place), firstLine);
    };
    point(0, modEditObject::HaichiSuikomiguchiChamber,
          QStringLiteral("この位置に吸込口チャンバーを設定すると現在の経路が無効になります。"));
    tools[1] = std::make_unique<BoxTool>(editor, false);
    tools[2] = std::make_unique<FanTool>(editor);
    tools[3] = std::make_unique<BoxTool>(editor, true);
    point(4, modEditObject::HaichiSuikomiguchi);
    point(5, modEditObject::HaichiFukidashiguchi);
    tools[6] = std::make_unique<DuctTool>(editor);
    point(7, modEditObject::HaichiFlange);
    point(8, modEditObject::HaichiSyouryaku);
    const QString fittingLine = QStringLiteral("この位置に局部抵抗を設定すると現在の経路が無効になります。");
    // Tools 9, 10 and 13..17 place the fittings of these sub-kinds.
    const std::pair<int16_t, int16_t> fittings[] = {{9, 1}, {10, 2}, {13, 3}, {14, 4}, {15, 5}, {16, 6}, {17, 0}};
    for (const auto &[type, subKind] : fittings)
        point(type,
              [subKind = subKind](float x1, float y1, float x2, float y2) {
                  modEditObject::HaichiKyokubuTeikou(subKind, x1, y1, x2, y2);
              },
              fittingLine);
    point(11, modEditObject::HaichiSyouonElbow,
          QStringLiteral("この位置に消音エルボを設定すると現在の経路が無効になります。"));
    point(12, modEditObject::HaichiSyouonBox,
          QStringLiteral("この位置に消音ボックスを設定すると現在の経路が無効になります。"));
    tools[18] = std::make_unique<IppanSenTool>(editor);
    tools[20] = std::make_unique<ZaishituTool>(editor);
    tools[21] = std::make_unique<KukanKigouTool>(editor);
    tools[22] = std::make_unique<SunpouTool>(editor);
    tools[23] = std::make_unique<TextTool>(editor);
    tools[24] = std::make_unique<MoveAllTool>(editor);
    tools[25] = std::make_unique<EraseTool>(editor);
    tools[26] = std::make_unique<DataEditTool>(editor);
    return tools;
}
