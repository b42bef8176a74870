#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// A reference table of physical and mathematical constants in two read-only text boxes.
class PhysicalConstants : public QWidget
{
    Q_OBJECT

public:
    explicit PhysicalConstants(QWidget* parent);

    QLabel* Label1 = nullptr;        // heading
    QPlainTextEdit* Text1 = nullptr; // left table
    QPlainTextEdit* Text2 = nullptr; // right table

    void Form_Load();

private:
    void buildControls();
};
