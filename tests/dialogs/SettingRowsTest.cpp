// Setting rows: what they show, what they write into the store and when.

#include "dialogs/settings/NumericWidget.h"
#include "dialogs/settings/SettingNumbers.h"
#include "dialogs/settings/SettingPathWidget.h"
#include "dialogs/settings/TypeWidget.h"
#include "framework/config/Config.h"
#include "tests/dialogs/DialogTesting.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/ModalCloser.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

using namespace orvane::test;

namespace {

// Builds single setting rows on a Tarnel::Config and compares what the control shows, what
// currentText gives and what text stands in the store. A row takes its first value from the store
// when it is built, so a test fills the store first. Moving the control then writes at once, while
// a reset that moves nothing waits for slotApply. textOf looks into textTable under dataMutex
// because GetDouble and GetString with a fallback leave a typed value behind; nullopt means no
// text, which differs from an empty one.
std::optional<std::string> textOf(Tarnel::Config& store, const std::string& key)
{
    std::lock_guard<std::mutex> lock(store.dataMutex);
    const auto found = store.textTable.find(key);
    if (found == store.textTable.end())
        return std::nullopt;
    return found->second;
}

// The store is declared before the row so that it is destroyed after the widget that was built on
// it. slider and field are borrowed: they are children of the row and die with it.
struct NumericRow {
    Tarnel::Config store;
    std::unique_ptr<NumericWidget> row;
    QSlider* slider = nullptr;
    QLineEdit* field = nullptr;

    // Call it after filling the store. The limits are in the setting's own unit and scale turns
    // them into slider positions, so 0.5 to 1 at scale 100 becomes 50 to 100.
    void make(const QString& unit, double def, double minimum, double maximum, double scale)
    {
        guiApp();
        row = std::make_unique<NumericWidget>(store, "Label", "K", unit, nullptr, def, minimum, maximum, scale);
        slider = row->findChild<QSlider*>();
        field = row->findChild<QLineEdit*>();
    }
};

}  // namespace

// %g keeps six significant digits: 123456789 becomes 1.23457e+08, 999999.5 rounds up to 1e+06, and
// 1e-5 becomes 1e-05 while 0.0001 stays as it is.
TEST(SettingNumbers, TextIsPrintfGeneralFormat)
{
    for (double value : {0.95, 1000.0, 0.1, 10.0, 25.5, 1e-5, 0.0001, 123456789.0, -3.25, 1e6, 999999.5, 0.929,
                         100000.0, 1.0 / 3.0, 0.0}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", value);
        EXPECT_EQ(settingNumberText(value).toStdString(), expected) << value;
    }
}

TEST(SettingNumbers, SliderPositionTruncatesTheExactDecimal)
{
    // 0.29 times 100 is 28.999999999999996 in double arithmetic, so a bare cast would give 28
    // where 29 is wanted. 92.9 still drops to 92 and -5.5 to -5, toward zero; a product beyond int
    // stops at its limits, and NaN becomes 0.
    struct Case {
        double value, scale;
        int position;
    } cases[] = {
        {0.929, 100, 92}, {0.93, 100, 93}, {0.29, 100, 29}, {0.1, 10, 1},  {25.5, 10, 255},
        {-0.55, 10, -5},  {1e300, 1, INT_MAX}, {-1e300, 1, INT_MIN}, {std::nan(""), 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sliderPosition(c.value, c.scale), c.position) << c.value << " x " << c.scale;
}

TEST(NumericWidget, BuildingReadsAndWritesNothing)
{
    NumericRow r;
    r.make("MB", 1000, 200, 4000, 1);
    EXPECT_EQ(r.field->text(), "1000 MB");
    EXPECT_EQ(r.slider->minimum(), 200);
    EXPECT_EQ(r.slider->maximum(), 4000);
    EXPECT_EQ(r.slider->value(), 1000);
    EXPECT_TRUE(r.field->isReadOnly());
    EXPECT_EQ(r.row->currentText(), "");
    EXPECT_FALSE(textOf(r.store, "K"));

    // A key with neither text nor value: reset moves nothing, apply writes
    // the default all the same.
    r.row->slotReset();
    // The slider already stands at 1000 and QSlider reports no change for an equal value, so the
    // default has to wait for slotApply.
    EXPECT_FALSE(textOf(r.store, "K"));
    r.row->slotApply();
    EXPECT_EQ(textOf(r.store, "K"), "1000");
}

TEST(NumericWidget, ShowsStoredValuesAsTheyAre)
{
    // The number and the unit are joined by a space, which remains when the unit is empty. 5000
    // lies above the maximum: the slider stops at 4000, yet the field shows 5000 and the store
    // keeps it.
    struct Case {
        std::string text;
        double scale, minimum, maximum;
        QString field;
        int position;
    } cases[] = {
        {"0.929", 100, 0.5, 1, "0.929 ", 92},
        {"0.8", 100, 0.5, 1, "0.8 ", 80},
        {"5000", 1, 500, 4000, "5000 ", 4000},
        {"0.29", 100, 0, 1, "0.29 ", 29},
        {"1e300", 1, 500, 4000, "1e+300 ", 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NumericRow r;
        r.store.Insert("K", c.text);
        r.make("", 0.95, c.minimum, c.maximum, c.scale);
        EXPECT_EQ(r.field->text(), c.field);
        EXPECT_EQ(r.slider->value(), c.position);
        EXPECT_EQ(r.row->currentText(), c.text);
        r.row->slotApply();
        EXPECT_EQ(textOf(r.store, "K"), c.text) << "nothing written until the slider moves";
    }
}

TEST(NumericWidget, TypedValueWithoutTextIsShownButNotWritten)
{
    NumericRow r;
    // Asking with a fallback leaves 0.8 as a typed value without text; the row prefers it to its
    // own default of 0.95.
    r.store.GetDouble("K", 0.8);
    r.make("", 0.95, 0.5, 1, 100);
    EXPECT_EQ(r.field->text(), "0.8 ");
    EXPECT_EQ(r.slider->value(), 80);
    r.row->slotApply();
    EXPECT_FALSE(textOf(r.store, "K"));
}

TEST(NumericWidget, EverySliderPositionIsWrittenAtOnceWithoutItsUnit)
{
    NumericRow r;
    r.make("m", 10, 0.1, 30, 10);
    EXPECT_EQ(r.slider->minimum(), 1);
    EXPECT_EQ(r.slider->maximum(), 300);
    // The row starts at position 100, so each step here is a real move; 255 divided by the scale
    // of 10 is written as 25.5.
    for (int position : {255, 1, 256, 300}) {
        r.slider->setValue(position);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%g", position / 10.0);
        EXPECT_EQ(textOf(r.store, "K"), expected);
        EXPECT_EQ(r.field->text(), QString(expected) + " m");
        // From the second round on, the typed value kept from the round before would show here if
        // the new text did not replace it.
        EXPECT_EQ(r.store.GetDouble("K", 0), position / 10.0) << "the typed copy follows the text";
    }

    NumericRow hundredths;
    hundredths.make("", 0.95, 0.5, 1, 100);
    hundredths.slider->setValue(93);
    EXPECT_EQ(textOf(hundredths.store, "K"), "0.93");
}

TEST(NumericWidget, ResetMovesTheSliderAndWritesTheDefault)
{
    NumericRow r;
    r.store.Insert("K", "0.92");
    r.make("", 0.95, 0.5, 1, 100);
    r.row->slotReset();
    EXPECT_EQ(r.slider->value(), 95);
    EXPECT_EQ(r.field->text(), "0.95 ");
    EXPECT_EQ(textOf(r.store, "K"), "0.95");
    EXPECT_EQ(r.row->currentText(), "0.95");
}

TEST(NumericWidget, ApplyPutsItsOwnTextBackOverAnotherRowsWrite)
{
    Tarnel::Config store;
    guiApp();
    NumericWidget first(store, "A", "K", "", nullptr, 1000, 500, 4000, 1);
    NumericWidget second(store, "A", "K", "", nullptr, 1000, 500, 4000, 1);
    first.findChild<QSlider*>()->setValue(1500);
    second.findChild<QSlider*>()->setValue(2500);
    EXPECT_EQ(textOf(store, "K"), "2500");
    // The first row is not told of the 2500 and still holds 1500, so on a shared key the last
    // apply wins.
    first.slotApply();
    EXPECT_EQ(textOf(store, "K"), "1500");
}

TEST(TypeWidget, ChoicesAndWhatIsWritten)
{
    guiApp();
    Tarnel::Config store;
    store.Insert("K", "Elsewhere");
    TypeWidget row(store, "Label", "K", {"A", "B", "C"}, nullptr);
    auto* combo = row.findChild<QComboBox*>();
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentText(), "Elsewhere") << "a stored value outside the choices is shown, not another";
    EXPECT_EQ(combo->itemText(3), "Elsewhere");
    row.slotApply();
    EXPECT_EQ(textOf(store, "K"), "Elsewhere");

    combo->setCurrentIndex(2);
    EXPECT_EQ(textOf(store, "K"), "C");
    // Reset moves the box back to the first choice, which writes it.
    row.slotReset();
    EXPECT_EQ(textOf(store, "K"), "A");

    // A reset that does not move the box writes at the next apply.
    store.Insert("K", "B");
    // The box does not follow the insert and still stands at A, so the reset moves nothing and B
    // survives until slotApply.
    row.slotReset();
    EXPECT_EQ(textOf(store, "K"), "B");
    row.slotApply();
    EXPECT_EQ(textOf(store, "K"), "A");
}

TEST(TypeWidget, TypedStringAndRepeatedChoices)
{
    guiApp();
    Tarnel::Config store;
    store.GetString("K", "B");
    TypeWidget row(store, "Label", "K", {"B", "A", "B"}, nullptr);
    EXPECT_EQ(row.findChild<QComboBox*>()->currentIndex(), 2) << "the later equal choice wins";
    EXPECT_EQ(row.currentText(), "");
    row.slotApply();
    EXPECT_FALSE(textOf(store, "K"));
}

TEST(TypeWidget, WithoutChoicesShowsNothingAndWritesNothing)
{
    guiApp();
    Tarnel::Config store;
    // With choices a foreign stored value is added to the box; with none the box stays empty and
    // the value must survive reset and apply.
    store.Insert("K", "English");
    TypeWidget row(store, "Language", "K", {}, nullptr);
    EXPECT_EQ(row.findChild<QComboBox*>()->count(), 0);
    EXPECT_EQ(row.defaultText(), "");
    row.slotReset();
    row.slotApply();
    EXPECT_EQ(textOf(store, "K"), "English");

    Tarnel::Config empty;
    TypeWidget bare(empty, "Language", "K", {}, nullptr);
    bare.slotReset();
    bare.slotApply();
    EXPECT_FALSE(textOf(empty, "K"));
}

TEST(SettingPathWidget, EditsBrowsingAndReset)
{
    guiApp();
    Tarnel::Config store;
    const QString start = QString::fromStdString(tempDir());
    SettingPathWidget row(store, "Folder", "K", start, nullptr);
    auto* field = row.findChild<QLineEdit*>();
    EXPECT_EQ(field->text(), start);
    EXPECT_FALSE(textOf(store, "K"));

    field->setText("/data/maps");
    EXPECT_EQ(textOf(store, "K"), "/data/maps");

    {
        // It has to exist before slotBrowse, which blocks until the dialog closes.
        ModalCloser cancel;
        row.slotBrowse();
    }
    EXPECT_EQ(field->text(), "/data/maps") << "a cancelled folder dialog changes nothing";

    const QString picked = start + "/picked";
    ASSERT_TRUE(QDir().mkdir(picked));
    {
        ModalCloser choose(chooseFolder(picked));
        row.slotBrowse();
    }
    EXPECT_EQ(field->text(), picked);
    EXPECT_EQ(textOf(store, "K"), picked.toStdString());

    row.slotReset();
    EXPECT_EQ(field->text(), start);
    EXPECT_EQ(textOf(store, "K"), tempDir());
}
