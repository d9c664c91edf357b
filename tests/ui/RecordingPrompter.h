#pragma once
// A Prompter that answers for the user and records what the window would have shown: messages, the
// save-changes questions and the file dialogs, in order.
#include "ui/Prompter.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace korvu::test {

class RecordingPrompter final : public Prompter {
public:
    struct Message {
        QString kind; // "information" or "warning"
        QString title;
        QString text;
        QString details;
    };

    void information(QWidget*, const QString& title, const QString& text) override {
        messages.push_back({QStringLiteral("information"), title, text, {}});
    }
    void warning(QWidget*, const QString& title, const QString& text, const QString& details) override {
        messages.push_back({QStringLiteral("warning"), title, text, details});
    }
    Answer askSaveChanges(QWidget*, const QString& text) override {
        questions << text;
        if (answers.empty())
            return Answer::Cancel;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString getOpenFileName(QWidget*) override {
        ++fileDialogs;
        return openPaths.isEmpty() ? QString() : openPaths.takeFirst();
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
    std::deque<Answer> answers; // given to the questions in order; Cancel when none is left
    QStringList openPaths;      // chosen in the file dialogs in order; cancelled when none is left
    int fileDialogs = 0;
};

} // namespace korvu::test
