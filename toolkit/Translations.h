#pragma once

namespace tk {

// Qt's own texts (the file dialog, the message box's buttons) in Simplified Chinese, as the
// rest of the window is, whatever the user's locale.
class Translations {
public:
    // Loads Qt's translation where it is installed; without it Qt speaks English and the
    // program goes on.
    static void install();
};

} // namespace tk
