#include "shell/modMain.h"

namespace modMain {

QString AppTitle()
{
    return QStringLiteral("ZEL");
}

} // namespace modMain
