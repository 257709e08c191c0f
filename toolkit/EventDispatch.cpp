/*
 * Runs a handler under a catch-all, so that an exception of any type ends in a message box and
 * then endProgram() with status 1.
 */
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
        // Inside the try, so that its own exceptions are reported too; skipped when the handler
        // throws.
        DisplayWidget::handlerEnded();
        return true;
    } catch (const RuntimeError& error) {
        fail(std::string("运行时错误：") + error.what());
    } catch (const std::exception& error) {
        fail(std::string("内部错误：") + error.what());
    } catch (...) {
        fail("内部错误：未知的异常");
    }
    return false;
}

} // namespace tk
