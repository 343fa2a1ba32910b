#include "platform/spread/SpreadColor.h"

namespace spread {

namespace {

// Classic desktop values of the system colours, indexed by the low byte of
// &H800000nn.
QColor systemColor(uint32_t index)
{
    switch (index) {
    case 0x00:
        return QColor(0xC8, 0xC8, 0xC8); // scroll bar
    case 0x01:
        return QColor(0x00, 0x00, 0x00); // desktop
    case 0x02:
        return QColor(0x99, 0xB4, 0xD1); // active caption
    case 0x03:
        return QColor(0xBF, 0xCD, 0xDB); // inactive caption
    case 0x04:
        return QColor(0xF0, 0xF0, 0xF0); // menu
    case 0x05:
        return QColor(0xFF, 0xFF, 0xFF); // window background
    case 0x06:
        return QColor(0x64, 0x64, 0x64); // window frame
    case 0x07:
        return QColor(0x00, 0x00, 0x00); // menu text
    case 0x08:
        return QColor(0x00, 0x00, 0x00); // window text
    case 0x09:
        return QColor(0x00, 0x00, 0x00); // caption text
    case 0x0A:
        return QColor(0xB4, 0xB4, 0xB4); // active border
    case 0x0B:
        return QColor(0xF4, 0xF7, 0xFC); // inactive border
    case 0x0C:
        return QColor(0xAB, 0xAB, 0xAB); // application workspace
    case 0x0D:
        return QColor(0x33, 0x99, 0xFF); // highlight
    case 0x0E:
        return QColor(0xFF, 0xFF, 0xFF); // highlight text
    case 0x0F:
        return QColor(0xF0, 0xF0, 0xF0); // button face
    case 0x10:
        return QColor(0xA0, 0xA0, 0xA0); // button shadow
    case 0x11:
        return QColor(0x6D, 0x6D, 0x6D); // grey text
    case 0x12:
        return QColor(0x00, 0x00, 0x00); // button text
    case 0x13:
        return QColor(0x00, 0x00, 0x00); // inactive caption text
    case 0x14:
        return QColor(0xFF, 0xFF, 0xFF); // 3-D highlight
    case 0x15:
        return QColor(0x69, 0x69, 0x69); // 3-D dark shadow
    case 0x16:
        return QColor(0xE3, 0xE3, 0xE3); // 3-D light
    case 0x17:
        return QColor(0x00, 0x00, 0x00); // tool tip text
    case 0x18:
        return QColor(0xFF, 0xFF, 0xE1); // tool tip background
    default:
        return {};
    }
}

} // namespace

QColor toQColor(OleColor value)
{
    if (value == kNoColor)
        return {};
    if (value & 0x80000000u)
        return systemColor(value & 0xFFu);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

OleColor fromQColor(const QColor &color)
{
    return rgb(color.red(), color.green(), color.blue());
}

} // namespace spread
