#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tk {

// What a save dialog is asked to offer: the file types as shown, each with its patterns
// ("*.bmp;*.dib"), and which one is selected when it opens (from 0).
struct SaveDialogRequest {
    std::vector<std::string> nameFilters;
    std::vector<std::string> patterns;
    int selectedFilter = 0;
};

// The file dialog control: a handful of properties and a call that shows the dialog.
// The filter text is "description|pattern|description|pattern..."; the filter index counts from 1.
// The chosen name is the file system's bytes (see FileSystemName), which need not be UTF-8.
class CommonDialog {
public:
    // Returns the chosen name as the file system's bytes, or nothing when the dialog was cancelled.
    using Chooser = std::function<std::optional<std::string>(const SaveDialogRequest&)>;

    explicit CommonDialog(QWidget* owner);

    void setCancelError(bool on) { cancelError_ = on; }
    bool cancelError() const { return cancelError_; }
    void setFilter(const std::string& filter) { filter_ = filter; }
    const std::string& filter() const { return filter_; }
    void setFilterIndex(std::int16_t index) { filterIndex_ = index; }
    std::int16_t filterIndex() const { return filterIndex_; }
    const std::string& fileName() const { return fileName_; }

    // Shows the save dialog and returns when it has closed. A cancel, while the cancel error is
    // on, throws a RuntimeError that reports itself as cancelled.
    void showSave();

    SaveDialogRequest saveRequest() const;

    // Tests answer the dialog in place of a user; with no chooser the real dialog opens.
    static void setChooser(Chooser chooser);

private:
    QWidget* owner_;
    bool cancelError_ = false;
    std::string filter_;
    std::int16_t filterIndex_ = 0;
    std::string fileName_;
};

} // namespace tk
