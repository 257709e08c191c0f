#pragma once

#include <QProxyStyle>

namespace tk {

// Fusion, with scroll bars that answer a click in the trough by one page step, whatever button
// made it, and offer no context menu of their own.
class ToolkitStyle : public QProxyStyle {
public:
    ToolkitStyle();

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

} // namespace tk
