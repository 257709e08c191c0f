/*
 * Wraps Fusion and answers three scroll bar hints itself, passing the others on.
 */
#include "toolkit/ToolkitStyle.h"

#include <QStyleFactory>

namespace tk {

// QProxyStyle takes ownership of the created style, so nothing here deletes it.
ToolkitStyle::ToolkitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ToolkitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ScrollBar_LeftClickAbsolutePosition:
    case SH_ScrollBar_MiddleClickAbsolutePosition:
    case SH_ScrollBar_ContextMenu:
        // Zero means no: no jump to the clicked position and no menu.
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

} // namespace tk
