/*
 * Tests that reading a template turns each fault into one message naming the file, the fault and
 * its line, and that page set-up and memo attributes land in the template's fields. They also
 * check that pictures are taken from a file beside the template or from base64 data inside it.
 * errorOf turns a thrown report::Error into its text, and pngBytes makes a small image encoded in
 * a chosen format.
 */
#include "ReportTestSupport.h"

#include "report/ReportError.h"
#include "report/TemplateReader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Only report::Error is caught; other exceptions leave the test. When nothing is thrown, a fixed
// text is returned that no expected message equals, so the comparison fails and shows it.
QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const report::Error& e) {
        return e.message();
    }
    return QStringLiteral("(geen fout)");
}

// Despite its name, the format argument also gives JPEG or BMP bytes. If Qt cannot write the
// format, save fails and the array stays empty.
QByteArray pngBytes(const char* format = "PNG") {
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

TEST(ReportTemplate, AMissingTemplateNamesTheFile) {
    report::Report report;
    const QString file = QStringLiteral("/nergens/Rapporten/Verlofkaart.frf");
    EXPECT_EQ(
        errorOf([&] { report.loadFromFile(file); }),
        QStringLiteral("Het rapportsjabloon \"/nergens/Rapporten/Verlofkaart.frf\" ontbreekt."));
    // A failed load leaves the report without a template.
    EXPECT_FALSE(report.hasTemplate());
}

// Each case holds its XML, a fragment the message must contain, and the line number the message
// must end with.
TEST(ReportTemplate, MalformedTemplatesSayWhatAndWhere) {
    const struct {
        const char* xml;
        const char* detail;
        int line;
    } cases[] = {
        {"<report>\n<title height=\"5\">\n</report>", "geen geldige XML", 3},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE report [<!ENTITY a \"aaaa\">]>\n<report/>",
         "een DTD is niet toegestaan", 2},
        {"<report>\n<titel height=\"5\"/>\n</report>", "onbekend element \"titel\"", 2},
        {"<report>\n\n<title height=\"vijf\"/></report>", "ongeldig getal \"vijf\" voor \"height\"",
         3},
        {"<report><title height=\"5\">\n<memo x=\"0\" y=\"0\" width=\"5\" height=\"5\">[NAAM</memo>"
         "</title></report>",
         "onvolledige naam in \"[NAAM\"", 2},
        {"<report><title height=\"5\" visibleIf=\"[A] + 1\"/></report>",
         "ongeldige voorwaarde \"[A] + 1\"", 1},
        {"<report><master source=\"a\"><detail source=\"b\"><detail source=\"c\">\n"
         "<detail source=\"d\"/></detail></detail></master></report>",
         "te veel geneste detailbanden", 2},
        {"<report><crosstab rows=\"r\" columns=\"c\">\n</crosstab></report>",
         "een kruistabel heeft een \"cell\" nodig", 2},
        {"<report><title height=\"5\"><memo x=\"0\" y=\"0\" width=\"5\" height=\"5\" "
         "colour=\"red\"/></title></report>",
         "onbekend attribuut \"colour\" bij \"memo\"", 1},
        {"<report><title height=\"5\">\n<picture x=\"0\" y=\"0\" width=\"5\" height=\"5\" "
         "file=\"../geheim.png\"/></title></report>",
         "de afbeelding \"../geheim.png\" moet naast het sjabloon staan", 2},
        {"<report>&onbekend;</report>", "geen geldige XML", 1},
        {"<report/><report/>", "geen geldige XML", 1},
        {"<report>", "het bestand houdt te vroeg op", 1},
    };
    // The prefix, the fragment and the line are checked separately, each printing the whole
    // message, so a failure shows which part differs.
    for (const auto& c : cases) {
        const QString message = errorOf(
            [&] { report::parseTemplate(QByteArray(c.xml), QStringLiteral("/r/Kaart.frf")); });
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("Het rapportsjabloon \"/r/Kaart.frf\" is onjuist: ")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.detail))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("(regel %1).").arg(c.line)))
            << message.toStdString();
    }
}

TEST(ReportTemplate, ReadsPageSetUpAndObjectAttributes) {
    const report::Template t = report::parseTemplate(R"(<report name="Kaart">
        <page size="A4" orientation="landscape" left="5" top="6" right="7" bottom="8"/>
        <title height="12"><memo x="1.5" y="2" width="30" height="5" font="Arial" size="12"
            bold="true" align="right" valign="center" wrap="false" stretch="true"
            frame="left, bottom" frameWidth="0.5" fill="#eeeeee">Jaar [vJAAR]</memo></title>
        </report>)",
                                                     QStringLiteral("t.frf"));
    EXPECT_EQ(t.name, QStringLiteral("Kaart"));
    // A4 is 210 by 297 mm; landscape swaps them to a width of 297 and a height of 210.
    EXPECT_DOUBLE_EQ(t.page.widthMm, 297);
    EXPECT_DOUBLE_EQ(t.page.heightMm, 210);
    EXPECT_DOUBLE_EQ(t.page.bottomMm, 8);
    ASSERT_TRUE(t.title);
    const auto& m = std::get<report::Memo>(t.title->objects.at(0));
    EXPECT_DOUBLE_EQ(m.xMm, 1.5);
    EXPECT_EQ(m.font.family, QStringLiteral("Arial"));
    EXPECT_TRUE(m.font.bold);
    EXPECT_EQ(m.align, report::HAlign::Right);
    EXPECT_EQ(m.valign, report::VAlign::Center);
    EXPECT_FALSE(m.wordWrap);
    EXPECT_TRUE(m.stretch);
    EXPECT_EQ(m.frame.sides, report::FrameLeft | report::FrameBottom);
    EXPECT_EQ(m.fill, QColor(0xee, 0xee, 0xee));
    // "Jaar [vJAAR]" splits into a literal part and a name part. The name part holds the text
    // without brackets and is marked isName.
    ASSERT_EQ(m.text.size(), 2u);
    EXPECT_EQ(m.text[1].text, QStringLiteral("vJAAR"));
    EXPECT_TRUE(m.text[1].isName);
}

TEST(ReportTemplate, PicturesComeEmbeddedOrFromBesideTheTemplate) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile logo(dir.filePath(QStringLiteral("logo.jpg")));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    // JPEG bytes are written under a .jpg name beside the template; the second picture is PNG data
    // embedded as base64 text.
    logo.write(pngBytes("JPEG"));
    logo.close();
    const QString templ = dir.filePath(QStringLiteral("t.frf"));
    QFile file(templ);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<report><title height=\"20\">"
               "<picture x=\"0\" y=\"0\" width=\"20\" height=\"10\" file=\"logo.jpg\"/>"
               "<picture x=\"20\" y=\"0\" width=\"20\" height=\"10\">" +
               pngBytes().toBase64() + "</picture></title></report>");
    file.close();

    report::Report report;
    report.loadFromFile(templ);
    const auto prepared = report.prepare();
    // Pictures are numbered in the order they appear: 0 is the file, 1 the embedded one. The
    // second box on page 0 points at picture 1.
    ASSERT_EQ(prepared.pictures.size(), 2u);
    // Only the size is checked on the JPEG, since that format is lossy; the pixel colour is
    // checked on the PNG.
    EXPECT_EQ(prepared.pictures[0].size(), QSize(4, 2));
    EXPECT_EQ(prepared.pictures[1].pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(prepared.pageAt(0).boxes[1].picture, 1);

    const QString bmp = QStringLiteral("<report><title height=\"5\"><picture x=\"0\" y=\"0\" "
                                       "width=\"5\" height=\"5\">%1</picture></title></report>")
                            .arg(QString::fromLatin1(pngBytes("BMP").toBase64()));
    // Embedded data in another format, here BMP, is refused with its own message.
    EXPECT_TRUE(errorOf([&] {
                    report::parseTemplate(bmp.toUtf8(), templ);
                }).contains(QStringLiteral("de afbeelding is geen PNG of JPEG")));
}

} // namespace
