#pragma once
// A picture of a report: an image under the name its template shows it by
// (<img src="brumalo:…">), added to the document once its HTML is set.

#include <QImage>
#include <QString>
#include <vector>

class QTextDocument;

namespace brumalo::report {

struct Picture {
    QString name;
    QImage image;
};

void addPictures(const std::vector<Picture>& pictures, QTextDocument& document);

} // namespace brumalo::report
