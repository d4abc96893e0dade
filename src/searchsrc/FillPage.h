#pragma once

class QWidget;

// Places content in page so that it fills the page, whether or not the page has a layout yet.
void FillPage(QWidget* page, QWidget* content);
