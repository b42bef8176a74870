#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

// The read-me window: a header line with the product, version and build date over the
// program's documentation. The user can change its height only.
class frmReadme : public QWidget
{
    Q_OBJECT

public:
    explicit frmReadme(QWidget* parent);

    QLineEdit* Text2 = nullptr;      // header line
    QPlainTextEdit* Text1 = nullptr; // documentation

    void Form_Load();
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
};
