#pragma once

#include "toolkit/KindIconProvider.h"

#include <QFileDialog>
#include <QString>

#include <string>
#include <vector>

namespace tk {

// Qt's own save dialog, the same on every desktop, as this program wants it:
// - it keeps nothing between runs (Qt's dialog writes its folder and history to a settings
//   file of its own) and opens in the current folder;
// - it never reads a file to show it;
// - a file type shows the text it is given but may list by other patterns;
// - a name too long for the file system comes back to the caller, whose save then says why,
//   rather than leaving the dialog open without a word.
class SaveFileDialog : public QFileDialog {
public:
    struct FileType {
        QString shown;    // the text in the list of types
        QString filter;   // what Qt lists by, "Description (*.a *.b)"
    };

    SaveFileDialog(QWidget* owner, const std::vector<FileType>& types, int selected);

    // The confirmed name, as the file system's bytes.
    std::string chosenName() const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool nameTooLong() const;

    KindIconProvider icons_;
    QString openedIn_;
};

} // namespace tk
