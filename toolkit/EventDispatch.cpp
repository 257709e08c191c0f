#include "toolkit/EventDispatch.h"

#include "toolkit/DisplayWidget.h"
#include "toolkit/MessageBox.h"
#include "toolkit/ProgramEnd.h"
#include "toolkit/RuntimeError.h"

#include <exception>
#include <string>

namespace tk {
namespace {
constexpr int errorStatus = 1;

void fail(const std::string& text)
{
    showErrorMessage(text);
    endProgram(errorStatus);
}
} // namespace

bool dispatchEvent(const std::function<void()>& handler)
{
    try {
        handler();
        DisplayWidget::handlerEnded();
        return true;
    } catch (const RuntimeError& error) {
        fail(std::string("Run-time error: ") + error.what());
    } catch (const std::exception& error) {
        fail(std::string("Internal error: ") + error.what());
    } catch (...) {
        fail("Internal error: an unknown exception");
    }
    return false;
}

} // namespace tk
