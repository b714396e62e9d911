#pragma once
// The colour scale charts: the gradient pictures of the SRM, HCU and combined scales,
// made from the colours the scales pass through, and the value labels above and below
// each picture.
#include <QImage>
#include <QList>
#include <QString>

enum ColorScaleCode { ScaleSRM = 0, ScaleHCU = 1, ScaleBoth = 2 };

// The picture rectangle of the window, in twips. The labelled span starts 12 twips
// inside its left edge and ends 48 inside its right edge.
constexpr int ScalePictureLeft = 132;
constexpr int ScalePictureTop = 852;
constexpr int ScalePictureWidth = 5748;
constexpr int ScalePictureHeight = 3648;

struct ScaleLabel {
    int value;
    double fraction; // of the labelled span
};

struct ScaleLabels {
    QString topCaption;
    QString bottomCaption;
    QList<ScaleLabel> top;
    QList<ScaleLabel> bottom;
};

ScaleLabels ColorScaleLabels(int scale);

// Left-to-right gradient of one-colour columns, white at the left edge.
QImage ColorScalePicture(int scale);

// Centre of a label at fraction f of the labelled span, in twips from the window's left.
double ScaleLabelCentreTwips(double f);

// The column of a picture `pictureWidth` pixels wide under fraction f of the span, with the
// picture stretched over the rectangle.
int ScalePictureColumn(double f, int pictureWidth);
