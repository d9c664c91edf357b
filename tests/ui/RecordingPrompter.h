#pragma once
// A Prompter that answers for the user and records what the window would have shown: messages, the
// questions (save changes, changed on disk, save anyway), the file and folder dialogs and the progress
// reports, in order.
#include "ui/Prompter.h"

#include <QStringList>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace korvu::test {

class RecordingPrompter final : public Prompter {
public:
    struct Message {
        QString kind; // "information", "about" or "warning"
        QString title;
        QString text;
        QString details;
        QIcon icon; // the About box's
    };

    void information(QWidget*, const QString& title, const QString& text) override {
        messages.push_back({QStringLiteral("information"), title, text, {}, {}});
    }
    void about(QWidget*, const QString& title, const QString& text, const QIcon& icon) override {
        messages.push_back({QStringLiteral("about"), title, text, {}, icon});
    }
    void warning(QWidget*, const QString& title, const QString& text, const QString& details) override {
        messages.push_back({QStringLiteral("warning"), title, text, details, {}});
    }
    Answer askSaveChanges(QWidget*, const QString& text) override {
        return ask(text, answers, Answer::Cancel);
    }
    DiskAnswer askChangedOnDisk(QWidget*, const QString& text) override {
        return ask(text, diskAnswers, DiskAnswer::Cancel);
    }
    bool askSaveAnyway(QWidget*, const QString& text) override { return ask(text, saveAnywayAnswers, false); }
    SharedAnswer askChangeShared(QWidget*, const QString& text) override {
        return ask(text, changeSharedAnswers, SharedAnswer::Cancel);
    }
    QString getOpenFileName(QWidget*) override {
        ++fileDialogs;
        return openPaths.isEmpty() ? QString() : openPaths.takeFirst();
    }
    QString getSaveFileName(QWidget*, const QString&, const QString& suggested, const QString&) override {
        suggestedPaths << suggested;
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }
    QString getOpenFileNameFiltered(QWidget*, const QString& title, const QString& start,
                                    const QString& filter) override {
        openFilters << filter;
        openTitles << title;
        openStarts << start;
        return getOpenFileName(nullptr);
    }
    // The filter chosen is the next of `chosenFilters`, else the first offered.
    QString getSaveFileNameWithFilter(QWidget*, const QString& title, const QString& suggested,
                                      const QString& filters, QString& chosenFilter) override {
        chosenFilter =
            chosenFilters.isEmpty() ? filters.section(QStringLiteral(";;"), 0, 0) : chosenFilters.takeFirst();
        saveTitles << title;
        return getSaveFileName(nullptr, title, suggested, filters);
    }
    QString getExistingDirectory(QWidget*, const QString&, const QString&) override {
        ++folderDialogs;
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    // Records every report; the user presses Cancel once `cancelAfter` reports have come (0: never).
    class RecordingProgress final : public Progress {
    public:
        explicit RecordingProgress(RecordingPrompter& owner) : owner(owner) {}
        bool report(int done, int total) override {
            owner.reports.push_back({done, total});
            return owner.cancelAfter == 0 || int(owner.reports.size()) < owner.cancelAfter;
        }

    private:
        RecordingPrompter& owner;
    };
    std::unique_ptr<Progress> startProgress(QWidget*, const QString& text) override {
        progressTexts << text;
        return std::make_unique<RecordingProgress>(*this);
    }

    // The texts of all messages, for a quick look in a failure report.
    QStringList texts() const {
        QStringList all;
        for (const Message& message : messages)
            all << message.text;
        return all;
    }

    std::vector<Message> messages;
    QStringList questions;
    std::deque<Answer> answers;         // given to the questions in order; Cancel when none is left
    std::deque<DiskAnswer> diskAnswers; // to the changed-on-disk questions in order; Cancel when none is left
    std::deque<bool> saveAnywayAnswers; // to the Save / Cancel questions in order (true: Save); Cancel
                                        // when none is left
    std::deque<SharedAnswer> changeSharedAnswers; // to the shared-table questions; Cancel when none
    QStringList openPaths; // chosen in the file dialogs in order; cancelled when none is left
    int fileDialogs = 0;
    QStringList savePaths;      // chosen in the save dialogs in order; cancelled when none is left
    QStringList suggestedPaths; // what the save dialogs offered
    QStringList saveTitles;     // the titles of the save dialogs that offer several filters
    QStringList chosenFilters;  // the filters chosen in the save dialogs that offer several, in order
    QStringList openFilters;    // what the open dialogs with a filter offered
    QStringList openTitles;     // their titles
    QStringList openStarts;     // where they started
    QStringList folders;        // chosen in the folder dialogs in order; cancelled when none is left
    int folderDialogs = 0;
    QStringList progressTexts;
    std::vector<std::pair<int, int>> reports; // done, total
    int cancelAfter = 0;

private:
    // Records the question and gives the next of `given`, or `cancel` when none is left.
    template <typename T> T ask(const QString& text, std::deque<T>& given, T cancel) {
        questions << text;
        if (given.empty())
            return cancel;
        const T answer = given.front();
        given.pop_front();
        return answer;
    }
};

} // namespace korvu::test
