#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of the map ripper: the layer and zoom being ripped,
// the tile being fetched, the share of the zoom level done, and Cancel.
class MapRipForm : public QWidget {
    Q_OBJECT
public:
    explicit MapRipForm(QWidget* parent = nullptr);
    ~MapRipForm() override;

public slots:
    void SetPercentage(int percentage);
    void SetProvider(const QString& provider, int zoom);
    void SetNumberOfTiles(int total, int actual);

signals:
    // The window was closed, by Cancel or any other way.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* mainlabel_;
    QLabel* statuslabel_;
    QProgressBar* progressBar_;
    QPushButton* cancelButton_;
};
