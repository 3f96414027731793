#pragma once
// A push button that runs its command line on the press of any mouse button,
// before the release. Its text is set by its user.

#include <QPushButton>
#include <QString>

class CommandPushButton : public QPushButton {
    Q_OBJECT
public:
    CommandPushButton(const QString& cmd, QWidget* parent);
    ~CommandPushButton() override;

    QString cmd;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
