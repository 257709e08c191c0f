#pragma once

#include <memory>

class QApplication;

namespace tk {

class Form;

// The toolkit's process: its style, fonts and event loop.
class Application {
public:
    Application(int& argc, char** argv);
    ~Application();

    // Raises the form's load event, shows the form and runs the event loop; returns the exit status.
    int run(Form& form);

    // The style, palette and font substitutions, for a QApplication that tests make themselves.
    static void configure();

private:
    std::unique_ptr<QApplication> app_;
};

} // namespace tk
