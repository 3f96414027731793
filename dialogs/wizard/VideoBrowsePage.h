#pragma once
// Page 3: a video file chooser. Video projects cannot be made yet, so the
// naming page keeps its "Videos" choice disabled and this page is never
// reached; the file chosen here is used by nothing.

#include <QString>
#include <QWizardPage>

class VideoBrowsePage : public QWizardPage {
    Q_OBJECT
public:
    explicit VideoBrowsePage(QWidget* parent);
    ~VideoBrowsePage() override;

    int nextId() const override;

    QString videoFile;

public slots:
    // Asks for one video file and tells the choice in a box. Always 0.
    int selectVideoFile();
};
