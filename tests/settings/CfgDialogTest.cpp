/*
 * Drives the settings dialog as a user would and checks its layout, its answers and the choices it
 * hands back. The fixture builds one dialog on first use, adds the live page's group to it, and
 * keeps both for the whole test over fake ports and a fake shell. A showing runs in a fixed order:
 * the dialog is filled from a Settings value, a callback is registered for when it appears, and
 * exec() blocks until that callback has closed it. Choices are read from the dialog or its groups
 * afterwards. Nested colour selections are answered the same way, so their callback must also be
 * registered before the click that opens them.
 */
#include "controls/TSpinFloatEdit.h"
#include "controls/ToColorCombo.h"
#include "features/livepage/LivePageSettingsGroup.h"
#include "settings/PortList.h"
#include "settings/TCfgDialog.h"
#include "support/ComboPick.h"
#include "support/FakePlatform.h"
#include "support/LivePageControls.h"
#include "support/ModalDialogDriver.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Equals none of the colours in the boxes' lists, so a box can show it only under its user entry.
constexpr TColor odd = Colors::rgb(0x12, 0x34, 0x56);
// Bits 0 and 2 stand for COM1 and COM3, the ports the fixture adds. The shift binds tighter than
// the bitwise or, so the 3 lands in bits 16 and 17 and the whole value is 0x30005.
constexpr std::uint32_t com1AndCom3 = 0b101u | 3u << 16;

// The settings dialog as the program shows it, with the live page's group, over a
// window standing in for the main window.
class CfgDialogTest : public testing::Test {
protected:
    CfgDialogTest() {
        // The owner gets a known place and is shown, since the dialog's first position is measured
        // against it.
        owner.setGeometry(100, 80, 800, 418);
        owner.show();
        fake.serialPorts.addPort(1);
        fake.serialPorts.addPort(3);
    }

    // Creates the dialog on the first call and returns the same one afterwards, so a test can show
    // it several times and see what it remembers. The owner is its Qt parent and deletes it.
    TCfgDialog& dialog() {
        if (!dialog_) {
            dialog_ = new TCfgDialog(com1AndCom3, fake.serialPorts, fake.shell, &owner);
            auto group = std::make_unique<LivePageSettingsGroup>(dialog_);
            // The plain pointer is taken before the group is moved into the dialog. From then on
            // the dialog holds the group and this pointer only looks at it.
            liveGroup_ = group.get();
            dialog_->addGroup(std::move(group));
        }
        return *dialog_;
    }
    const CfgDialogUi& ui() { return dialog().ui(); }
    const LivePageSettingsGroup& liveGroup() {
        // Called for its effect: without it liveGroup_ would still be null in a test that asks for
        // the group first.
        dialog();
        return *liveGroup_;
    }
    LivePageControls live() { return LivePageControls(dialog()); }

    // Fills the dialog and shows it modally; `whileShown` runs inside its loop and
    // must close it. Returns the dialog's result.
    int showFilled(const Settings& settings, std::function<void(TCfgDialog&)> whileShown,
                   int portInUse = 0) {
        // The order matters: the dialog is filled while hidden, the callback is registered next,
        // and exec() comes last because it returns only when the callback has closed the dialog. A
        // portInUse of 0 says that no port is held open.
        dialog().Fill(settings, portInUse);
        whenModalShows<TCfgDialog>(std::move(whileShown));
        return dialog().exec();
    }

    // Picks the user entry of a colour box, answering the colour selection with
    // `chosen`, or cancelling it when `chosen` is empty.
    void pickUserColor(ToColorCombo& box, std::optional<QColor> chosen) {
        // The answer is registered first because picking the user entry opens the colour selection
        // at once and waits for it.
        whenModalShows<QColorDialog>([chosen](QColorDialog& colors) {
            if (!chosen) {
                colors.reject();
                return;
            }
            colors.setCurrentColor(*chosen);
            colors.accept();
        });
        pickEntry(box, ToColorCombo::userEntry);
    }

    // Declared before the owner, so it is destroyed after it. The dialog goes with the owner and
    // refers to the fake ports and shell until then.
    FakePlatform fake;
    QWidget owner;

private:
    TCfgDialog* dialog_ = nullptr;
    LivePageSettingsGroup* liveGroup_ = nullptr;
};

// Gives the items in list order, so a comparison checks their order and number too.
QStringList itemsOf(const QComboBox* list) {
    QStringList items;
    for (int index = 0; index < list->count(); ++index)
        items.append(list->itemText(index));
    return items;
}

TEST_F(CfgDialogTest, EveryControlSitsAtItsPlaceWithItsText) {
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(dialog().objectName(), QStringLiteral("CfgDialog"));
    EXPECT_EQ(dialog().size(), QSize(281, 291));
    // Equal minimum and maximum sizes leave the user nothing to resize.
    EXPECT_EQ(dialog().minimumSize(), dialog().maximumSize()) << "fixed frame";

    // Places are relative to the parent widget. The colour boxes are therefore measured inside
    // GroupBox1 and the web controls inside GroupBoxWeb: cbWeb at (8, 21) lies at (16, 171) in the
    // dialog.
    const struct {
        QWidget* control;
        QRect place;
    } places[] = {
        {ui().cbDigits, {84, 7, 62, 21}},         {ui().cbPort, {84, 29, 62, 21}},
        {ui().cbAlg, {84, 51, 62, 21}},           {ui().seWait, {84, 73, 62, 22}},
        {ui().seLaps, {84, 99, 62, 22}},          {ui().GroupBox1, {152, 0, 121, 95}},
        {ui().cbColorFon, {48, 18, 66, 22}},      {ui().cbColorCifra, {48, 43, 66, 22}},
        {ui().cbColorCifraF, {48, 68, 66, 22}},   {live().GroupBoxWeb, {8, 150, 265, 100}},
        {live().cbWeb, {8, 21, 120, 20}},         {live().seWebPort, {180, 20, 77, 22}},
        {live().edWebAddress, {60, 46, 197, 22}}, {live().LabelWebProblem, {8, 70, 249, 26}},
    };
    for (const auto& row : places)
        EXPECT_EQ(row.control->geometry(), row.place) << row.control->metaObject()->className();

    const struct {
        QLabel* label;
        QPoint place;
        const char* text;
    } labels[] = {
        {ui().Label2, {8, 10}, "Empfindlichkeit:"}, {ui().Label1, {12, 32}, "Lichtschranke:"},
        {ui().Label6, {24, 54}, "Algorithmus:"},    {ui().Label10, {14, 76}, "Totzeit (Sek.):"},
        {ui().Label7, {26, 104}, "Splitanzahl:"},   {ui().Label4, {8, 24}, "Fenster:"},
        {ui().Label3, {12, 48}, "Ziffern:"},        {ui().Label5, {7, 72}, "ZiffernF:"},
    };
    for (const auto& row : labels) {
        EXPECT_EQ(row.label->pos(), row.place) << row.text;
        EXPECT_EQ(row.label->text(), QString::fromUtf8(row.text));
    }
    EXPECT_EQ(ui().GroupBox1->title(), QStringLiteral("Farbe"));
    EXPECT_EQ(ui().Label7->toolTip(), QStringLiteral("0 - Unbegrenzt"));
    EXPECT_EQ(ui().seLaps->toolTip(), QStringLiteral("0 - Unbegrenzt"));
    EXPECT_EQ(ui().seLaps->maximum(), 9999);

    EXPECT_EQ(itemsOf(ui().cbDigits), (QStringList{"1/100", "1/10", "1"}));
    EXPECT_EQ(itemsOf(ui().cbAlg), (QStringList{"Ein", "Aus", "Mit Split"}));
    // The list holds only the ports that exist, after an entry for none. An item's index is
    // therefore not its port number: COM3 stands at index 2.
    EXPECT_EQ(itemsOf(ui().cbPort), (QStringList{"Kein", "COM1", "COM3"}));
    for (const QComboBox* list : {ui().cbDigits, ui().cbAlg, ui().cbPort})
        EXPECT_FALSE(list->isEditable());

    EXPECT_EQ(ui().OKBtn->text(), QStringLiteral("OK"));
    EXPECT_EQ(ui().CancelBtn->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(ui().OKBtn->geometry(), QRect(47, 258, 82, 25));
    EXPECT_EQ(ui().CancelBtn->geometry(), QRect(152, 258, 82, 25));
    EXPECT_GT(ui().OKBtn->y(), ui().seLaps->geometry().bottom());
    EXPECT_TRUE(ui().OKBtn->isDefault());
    // The mask leaves out the vertical part of the alignment, which this check does not care
    // about.
    EXPECT_EQ(ui().seWait->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(CfgDialogTest, SupportLinkIsABlueUnderlinedAddressThatOpensMail) {
    dialog().setSupportAddress(QStringLiteral("hilfe@example.org"));
    QLabel* link = ui().Label11;
    EXPECT_EQ(link->text(), QStringLiteral("hilfe@example.org"));
    EXPECT_EQ(link->pos(), QPoint(156, 104));
    EXPECT_TRUE(link->font().bold());
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

    showFilled(Settings{}, [link](TCfgDialog& shown) {
        EXPECT_TRUE(link->isVisible());
        // The point lies just inside the label's corner, so the click hits the label whatever the
        // length of its text.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        shown.reject();
    });
    // Ends the test if nothing was opened, because front() on an empty container is undefined.
    ASSERT_EQ(fake.shell.opened.size(), 1u);
    EXPECT_EQ(fake.shell.opened.front(), QUrl(QStringLiteral("mailto:hilfe@example.org")));
}

// A build without KRONALT_SUPPORT_EMAIL (the package's) has no address to offer.
TEST_F(CfgDialogTest, WithoutAnAddressThereIsNoLink) {
    QLabel* link = ui().Label11;
    // Holds for a build with an address and for one without: the label is hidden exactly when it
    // has no text.
    EXPECT_EQ(link->isHidden(), link->text().isEmpty()) << "as built";
    EXPECT_NE(link->text(), QStringLiteral("support@kronalt.invalid")) << "no placeholder";

    // An address is set and then taken away, so the test also covers clearing a link that was
    // already there, whatever the build provides.
    dialog().setSupportAddress(QStringLiteral("hilfe@example.org"));
    dialog().setSupportAddress(QString());
    showFilled(Settings{}, [link](TCfgDialog& shown) {
        EXPECT_FALSE(link->isVisible());
        EXPECT_TRUE(link->toolTip().isEmpty());
        // The click is sent to the hidden label directly. Even then no mail address may be opened.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        shown.reject();
    });
    EXPECT_TRUE(fake.shell.opened.empty());
}

TEST_F(CfgDialogTest, NoControlIsReachedWithTab) {
    // Searches through all levels, so the inner parts of spin boxes and lists are covered as well.
    for (const QWidget* control : dialog().findChildren<QWidget*>())
        if (control->window() == &dialog()) { // not the lists' pop-ups
            // The policy is a set of bits, and only the one for Tab is tested. A control may still
            // take the focus by a click.
            EXPECT_FALSE(control->focusPolicy() & Qt::TabFocus)
                << control->metaObject()->className();
        }
}

// Each row closes the dialog in one way and names the result exec() has to return. The rows share
// one dialog, so it must also come up properly again after every kind of closing.
TEST_F(CfgDialogTest, EnterConfirmsAndEscapeOrTheCloseBoxCancel) {
    const struct {
        std::function<void(TCfgDialog&)> close;
        int result;
    } table[] = {
        {[](TCfgDialog& shown) { QTest::keyClick(&shown, Qt::Key_Return); }, TCfgDialog::resultOk},
        {[](TCfgDialog& shown) { QTest::keyClick(&shown, Qt::Key_Escape); },
         TCfgDialog::resultCancel},
        {[](TCfgDialog& shown) { shown.close(); }, TCfgDialog::resultCancel},
        {[](TCfgDialog& shown) { QTest::mouseClick(shown.ui().OKBtn, Qt::LeftButton); },
         TCfgDialog::resultOk},
        {[](TCfgDialog& shown) { QTest::mouseClick(shown.ui().CancelBtn, Qt::LeftButton); },
         TCfgDialog::resultCancel},
    };
    for (const auto& row : table)
        EXPECT_EQ(showFilled(Settings{}, row.close), row.result);
}

TEST_F(CfgDialogTest, EnterInTheDeadTimeTakesTheNumberAndConfirms) {
    Settings settings;
    // With a port chosen the dead time can be edited; without one the field is disabled and would
    // not take the keys.
    settings.Port = 1;
    const int result = showFilled(settings, [](TCfgDialog& shown) {
        TSpinFloatEdit* seWait = shown.ui().seWait;
        seWait->setFocus();
        seWait->selectAll();
        // The number is typed with the decimal separator of the current locale, since the field
        // might not accept a fixed point or comma.
        QTest::keyClicks(seWait, QLocale().toString(2.5, 'f', 1));
        // Enter is pressed while the field still has the focus. The typed 2.5 s has to be taken
        // over before the dialog closes, which gives 2500 ms.
        QTest::keyClick(seWait, Qt::Key_Return);
    });
    EXPECT_EQ(result, TCfgDialog::resultOk);
    EXPECT_EQ(dialog().chosenDeadTimeMs(), 2500u);
}

TEST_F(CfgDialogTest, FirstShowingIsCentredOverTheOwnerAndLaterOnesKeepTheirPlace) {
    showFilled(Settings{}, [](TCfgDialog& shown) { shown.reject(); });
    const QPoint centre = dialog().geometry().center();
    // Compares the two centres with some room, as the sum of the horizontal and vertical distance,
    // so that window frames and rounding do not matter.
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 40);

    // Stands for the user dragging the dialog away. The second showing must not centre it again.
    dialog().move(20, 30);
    showFilled(Settings{}, [](TCfgDialog& shown) { shown.reject(); });
    EXPECT_EQ(dialog().pos(), QPoint(20, 30));
}

TEST_F(CfgDialogTest, NeverPlacedLeftOfOrAboveTheScreenCorner) {
    // The owner's centre is now at about (-300, -191). A dialog of 281 by 291 centred on it would
    // start near (-440, -336), off the screen, so the position has to be limited to 0.
    owner.move(-700, -400);
    showFilled(Settings{}, [](TCfgDialog& shown) { shown.reject(); });
    EXPECT_GE(dialog().x(), 0);
    EXPECT_GE(dialog().y(), 0);
}

TEST_F(CfgDialogTest, PortListNamesTheDeviceBehindEachPort) {
    // COM1 is the barrier this program holds open; another program holds COM3.
    const SerialOpenResult ours = fake.serialPorts.open(1);
    const SerialOpenResult theirs = fake.serialPorts.open(3);
    Settings settings;
    settings.Port = 1;
    // The second argument names the port this program holds. It is what tells COM1 from COM3,
    // since both are open at this moment.
    dialog().Fill(settings, 1);
    const QAbstractItemModel& list = *ui().cbPort->model();
    // Row 0 is the entry for no port, so COM1 is in row 1 and COM3 in row 2.
    auto cell = [&list](int row, int column) { return list.index(row, column).data().toString(); };
    EXPECT_EQ(cell(1, PortList::DeviceColumn), QStringLiteral("/dev/fake1"));
    EXPECT_EQ(cell(2, PortList::DeviceColumn), QStringLiteral("/dev/fake3"));
    EXPECT_FALSE(cell(1, PortList::DescriptionColumn).contains(QStringLiteral("belegt")))
        << "the port this program holds is in use, not busy";
    EXPECT_TRUE(cell(2, PortList::DescriptionColumn).contains(QStringLiteral("belegt")));
    EXPECT_EQ(ui().cbPort->currentText(), QStringLiteral("COM1"))
        << "the closed list names the port";
}

// The stored port's adapter was missing at start-up: the port is listed in its place,
// marked missing and chosen, so that confirming keeps it.
TEST_F(CfgDialogTest, StoredPortMissingAtStartUpIsListedAsMissingAndChosen) {
    Settings settings;
    // The fixture has only COM1 and COM3, so the stored COM2 has no device behind it.
    settings.Port = 2;
    dialog().Fill(settings, 0);
    const QComboBox& cbPort = *ui().cbPort;
    // The three usual entries and the missing port. It is sorted in between COM1 and COM3 and so
    // gets index 2.
    ASSERT_EQ(cbPort.count(), 4);
    EXPECT_EQ(cbPort.itemText(2), QStringLiteral("COM2"));
    EXPECT_EQ(cbPort.currentIndex(), 2);
    EXPECT_EQ(cbPort.model()->index(2, PortList::DescriptionColumn).data().toString(),
              QStringLiteral("nicht vorhanden"));
    EXPECT_TRUE(ui().cbAlg->isEnabled());
    EXPECT_EQ(dialog().chosenPort(), 2) << "confirming keeps the light barrier's port";
    // Keeping the missing port must not count as a change of port.
    EXPECT_FALSE(dialog().portChoiceChanged());

    // Filling again must build the list anew and not add a second COM2.
    dialog().Fill(settings, 0);
    EXPECT_EQ(cbPort.count(), 4) << "listed once";
}

TEST_F(CfgDialogTest, StoredValuesOutsideTheListsSelectNothing) {
    Settings settings;
    settings.Port = 3;
    // None of the lists has an entry for the algorithm or the resolution stored here. The dialog
    // has to show an empty choice and hand the values back unchanged, not fall back to the first
    // entry.
    settings.TriggerAlgorithm = static_cast<DsrTrigger>(-1);
    settings.Acc = 7;
    showFilled(settings, [](TCfgDialog& shown) {
        EXPECT_EQ(shown.ui().cbAlg->currentIndex(), -1);
        EXPECT_FALSE(shown.ui().cbPort->isEnabled()) << "a negative algorithm locks the port";
        EXPECT_TRUE(shown.ui().cbAlg->isEnabled());
        EXPECT_EQ(shown.ui().cbDigits->currentIndex(), -1);
        shown.accept();
    });
    EXPECT_EQ(dialog().chosenAlgorithm(), -1);
    // The argument is the value to keep when nothing is selected.
    EXPECT_EQ(dialog().chosenAcc(7), 7) << "no resolution chosen keeps the stored one";
}

TEST_F(CfgDialogTest, DeadTimeShownInTenthsOfASecond) {
    Settings settings;
    // 1260 ms is 1.26 s, shown with one decimal as 1.3 s. Reading the field back gives 1300 ms, so
    // the exact stored value is not kept.
    settings.deadTimeMs = 1260;
    dialog().Fill(settings, 0);
    EXPECT_DOUBLE_EQ(ui().seWait->value(), 1.3);
    EXPECT_EQ(dialog().chosenDeadTimeMs(), 1300u);
    EXPECT_FALSE(ui().seWait->isEnabled());
}

TEST_F(CfgDialogTest, ResolutionPickedIsPreviewedAtOnce) {
    // The spy is connected before the dialog is shown, so no signal is missed.
    QSignalSpy previews(&dialog(), &TCfgDialog::resolutionPreview);
    showFilled(Settings{}, [](TCfgDialog& shown) {
        pickEntry(*shown.ui().cbDigits, 2);
        pickEntry(*shown.ui().cbDigits, 1);
        shown.reject();
    });
    // Two picks give two signals, and rejecting the dialog adds none. The signal carries the
    // number of decimals, not the index: entry 2 is "1" with 0 decimals, entry 1 is "1/10" with 1.
    ASSERT_EQ(previews.count(), 2);
    EXPECT_EQ(previews.at(0).first().toInt(), 0);
    EXPECT_EQ(previews.at(1).first().toInt(), 1);
}

TEST_F(CfgDialogTest, FillingTheColourBoxesOpensNoColourSelection) {
    Settings settings;
    settings.WindowColor = odd;
    settings.DigitColor = Colors::rgb(0, 255, 0);
    dialog().Fill(settings, 0); // would hang in the colour selection if it opened
    EXPECT_TRUE(ui().cbColorFon->isUserEntrySelected());
    EXPECT_EQ(ui().cbColorFon->ColorValue(), odd);
    // Pure green is one of the listed colours, so the box selects that entry and not the user
    // entry.
    EXPECT_EQ(ui().cbColorCifra->currentIndex(), 10);
}

TEST_F(CfgDialogTest, UserEntryTakesTheConfirmedColour) {
    showFilled(Settings{}, [this](TCfgDialog& shown) {
        ToColorCombo& digits = *shown.ui().cbColorCifra;
        // A colour confirmed in the selection is looked up in the list first, so one that is
        // listed ends on its own entry although the user entry was picked.
        pickUserColor(digits, QColor(255, 0, 0));
        EXPECT_EQ(digits.currentIndex(), 9) << "pure red is the standard red entry";
        EXPECT_EQ(digits.ColorValue(), Colors::rgb(255, 0, 0));

        pickUserColor(digits, Colors::toQColor(odd));
        EXPECT_TRUE(digits.isUserEntrySelected());
        EXPECT_EQ(digits.ColorValue(), odd);
        // The colour is also stored as the box's user colour, not only shown as the current value.
        EXPECT_EQ(digits.ColorUser(), odd);
        shown.accept();
    });
}

TEST_F(CfgDialogTest, CancelledColourSelectionLeavesTheUserEntryAsItWas) {
    Settings settings;
    settings.DimDigitColor = odd;
    showFilled(settings, [this](TCfgDialog& shown) {
        ToColorCombo& dimmed = *shown.ui().cbColorCifraF;
        // Leaves the user entry first, so that picking it again is a real change of the selection.
        pickEntry(dimmed, 0);
        pickUserColor(dimmed, std::nullopt);
        // Cancelling does not go back to the entry selected before: the user entry stays chosen,
        // with the colour it had.
        EXPECT_TRUE(dimmed.isUserEntrySelected());
        EXPECT_EQ(dimmed.ColorValue(), odd);
        shown.reject();
    });
}

TEST_F(CfgDialogTest, ColourSelectionOpensWithTheColourLastConfirmed) {
    QColor offered;
    showFilled(Settings{}, [&](TCfgDialog& shown) {
        // Three different boxes take part, which shows that the remembered colour is shared
        // between them. The first confirms a colour, the second tries another and cancels, the
        // third only looks at what it is offered.
        pickUserColor(*shown.ui().cbColorFon, Colors::toQColor(odd));
        // Cancelled: the colour tried there is not remembered.
        whenModalShows<QColorDialog>([](QColorDialog& colors) {
            colors.setCurrentColor(Qt::cyan);
            colors.reject();
        });
        pickEntry(*shown.ui().cbColorCifra, ToColorCombo::userEntry);
        whenModalShows<QColorDialog>([&](QColorDialog& colors) {
            offered = colors.currentColor();
            colors.reject();
        });
        pickEntry(*shown.ui().cbColorCifraF, ToColorCombo::userEntry);
        shown.reject();
    });
    EXPECT_EQ(offered, Colors::toQColor(odd));
}

// Types into a field of the dialog as the operator does: a click into it, its text
// selected and replaced.
void typeInto(QLineEdit& field, const QString& text) {
    QTest::mouseClick(&field, Qt::LeftButton);
    field.selectAll();
    // The old text is deleted by a key of its own, so an empty new text also clears the field.
    // Typing alone would send no key and leave the old text standing.
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

TEST_F(CfgDialogTest, TheLivePageIsSwitchedOnWithItsPortAndAddress) {
    Settings off;
    // The address is stored although the page is off, and must be shown all the same.
    off.WebAddress = QStringLiteral("10.0.0.7");
    const int result = showFilled(off, [](TCfgDialog& shown) {
        const LivePageControls ui(shown);
        EXPECT_FALSE(ui.cbWeb->isChecked());
        // With the page off there is no stored port to show, so the field offers the suggested
        // one. It becomes the chosen port, 8080, once the page is switched on.
        EXPECT_EQ(ui.seWebPort->value(), LivePageSettingsGroup::suggestedWebPort);
        EXPECT_FALSE(ui.seWebPort->isEnabled());
        EXPECT_FALSE(ui.edWebAddress->isEnabled());
        EXPECT_EQ(ui.edWebAddress->text(), QStringLiteral("10.0.0.7"));

        ui.clickSwitch();
        EXPECT_TRUE(ui.seWebPort->isEnabled());
        EXPECT_TRUE(ui.edWebAddress->isEnabled());
        // The blanks around the address must be gone in the chosen value.
        typeInto(*ui.edWebAddress, QStringLiteral(" 192.168.1.20 "));
        QTest::mouseClick(shown.ui().OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(result, TCfgDialog::resultOk);
    EXPECT_EQ(liveGroup().chosenWebPort(), 8080u);
    EXPECT_EQ(liveGroup().chosenWebAddress(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(live().seWebPort->minimum(), 1);
    EXPECT_EQ(live().seWebPort->maximum(), 65535);

    Settings on;
    on.WebPort = 9000;
    on.WebAddress = QStringLiteral("127.0.0.1");
    showFilled(on, [](TCfgDialog& shown) {
        const LivePageControls ui(shown);
        EXPECT_TRUE(ui.cbWeb->isChecked());
        EXPECT_EQ(ui.seWebPort->value(), 9000);
        ui.clickSwitch();
        QTest::keyClick(&shown, Qt::Key_Return);
    });
    // Port 0 is how a switched-off page is stored; the field itself starts at 1, so it cannot be
    // typed there.
    EXPECT_EQ(liveGroup().chosenWebPort(), 0u) << "switched off";
    EXPECT_EQ(liveGroup().chosenWebAddress(), QStringLiteral("127.0.0.1")) << "kept";
}

// What is not an IP address is refused in the dialog, by OK and by Enter alike, with a
// German reason beside the field; the dialog stays open until it is corrected or
// cancelled. A switched-off page's address is not checked.
TEST_F(CfgDialogTest, AnAddressThatIsNoIpAddressIsRefusedInTheDialog) {
    Settings on;
    on.WebPort = 8080;
    // Two host names, an address with a part too few, and an address with a port attached: all are
    // refused in the same way.
    for (const QString& typed : {QStringLiteral("localhost"), QStringLiteral("192.168.1"),
                                 QStringLiteral("kronalt.local"), QStringLiteral("10.0.0.1:80")}) {
        SCOPED_TRACE(typed.toStdString());
        const int result = showFilled(on, [&typed](TCfgDialog& shown) {
            const LivePageControls ui(shown);
            typeInto(*ui.edWebAddress, typed);
            QTest::mouseClick(shown.ui().OKBtn, Qt::LeftButton);
            // Enter follows the refused click, so both ways of confirming are tried on the same
            // wrong text before anything is checked.
            QTest::keyClick(&shown, Qt::Key_Return);
            EXPECT_TRUE(shown.isVisible()) << "refused";
            EXPECT_TRUE(ui.LabelWebProblem->isVisible());
            EXPECT_TRUE(ui.LabelWebProblem->text().startsWith(QStringLiteral("Keine IP-Adresse")))
                << ui.LabelWebProblem->text().toStdString();
            // The field to correct must have the focus, even though the button was clicked last.
            EXPECT_EQ(shown.focusWidget(), ui.edWebAddress);

            // An IPv6 address is accepted too. Typing alone removes the message, before OK is
            // pressed again.
            typeInto(*ui.edWebAddress, QStringLiteral("fe80::1"));
            EXPECT_TRUE(ui.LabelWebProblem->text().isEmpty());
            QTest::mouseClick(shown.ui().OKBtn, Qt::LeftButton);
        });
        EXPECT_EQ(result, TCfgDialog::resultOk);
        EXPECT_EQ(liveGroup().chosenWebAddress(), QStringLiteral("fe80::1"));
    }

    Settings offWithName;
    // The same kind of name that is refused above, but with the page switched off.
    offWithName.WebAddress = QStringLiteral("localhost");
    const int result = showFilled(offWithName, [](TCfgDialog& shown) {
        EXPECT_TRUE(LivePageControls(shown).LabelWebProblem->text().isEmpty());
        QTest::mouseClick(shown.ui().OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(result, TCfgDialog::resultOk);
}

// The live page's group lies below the other controls and above the buttons, within
// the dialog, and its controls do not overlap; a picture of it on request.
TEST_F(CfgDialogTest, TheLivePageGroupFitsBetweenTheOtherControlsAndTheButtons) {
    Settings on;
    on.WebPort = 8080;
    // Not an IP address, so filling the dialog already brings up the message whose space is
    // measured below.
    on.WebAddress = QStringLiteral("kein.host");
    dialog().Fill(on, 0);
    // Shown without exec(), since the test only measures and needs no answer from the dialog.
    dialog().show();
    const LivePageControls web = live();
    const QRect group = web.GroupBoxWeb->geometry();
    EXPECT_TRUE(dialog().rect().contains(group));
    EXPECT_EQ(dialog().height(), 291);
    EXPECT_LT(group.bottom(), ui().OKBtn->y());
    const QWidget* above[] = {ui().cbTon, ui().GroupBox1, ui().Label11, ui().seLaps};
    for (const QWidget* control : above) {
        EXPECT_LT(control->geometry().bottom(), group.top()) << control->metaObject()->className();
    }
    // Only direct children are compared. A spin box contains a line edit of its own, which would
    // count as overlapping it.
    const QList<QWidget*> inside =
        web.GroupBoxWeb->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget* control : inside) {
        EXPECT_TRUE(web.GroupBoxWeb->contentsRect().contains(control->geometry()))
            << control->metaObject()->className() << " "
            << QDebug::toString(web.GroupBoxWeb->contentsRect()).toStdString() << " "
            << QDebug::toString(control->geometry()).toStdString();
        for (const QWidget* other : inside) {
            if (control != other) {
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << control->objectName().toStdString() << " "
                    << other->objectName().toStdString();
            }
        }
    }
    // The refusal's text is whole on its two lines.
    EXPECT_FALSE(web.LabelWebProblem->text().isEmpty());
    // Asks how high the wrapped text becomes at the label's width. A longer message that needs a
    // third line would fail here.
    EXPECT_LE(web.LabelWebProblem->heightForWidth(web.LabelWebProblem->width()),
              web.LabelWebProblem->height());
    // Saves a picture only when the environment variable names a file; otherwise the test leaves
    // no file behind.
    if (const QString picture = qEnvironmentVariable("KRONALT_SETTINGS_SCREENSHOT");
        !picture.isEmpty()) {
        EXPECT_TRUE(dialog().grab().save(picture));
    }
    dialog().hide();
}

// A feature's group as small as one can be: one field for the broker's address, where
// "falsch" is refused.
class BrokerGroup final : public SettingsGroup {
public:
    // The box becomes a child of the dialog and the field a child of the box, so Qt deletes both.
    // The field is built from box_, which works because box_ is declared before it.
    explicit BrokerGroup(QWidget* dialog)
        : box_(new QGroupBox(QStringLiteral("Broker"), dialog)), field_(new QLineEdit(box_)) {
        // Sets only the size. The place is given by the dialog when the group is added.
        box_->resize(CfgDialogUi::groupWidth, 50);
        field_->setGeometry(8, 20, 200, 22);
    }

    QGroupBox* box() const override { return box_; }
    void fill(const Settings& settings) override { field_->setText(settings.MqttBroker); }
    // An empty result means there is nothing to object to. Otherwise it carries the reason and the
    // control that the dialog should focus.
    SettingsProblem problem() const override {
        if (field_->text() != QStringLiteral("falsch"))
            return {};
        return {.why = QStringLiteral("Falsch."), .control = field_};
    }
    // Writes its own setting and leaves the others alone, so the groups can fill one Settings
    // value one after another.
    void writeChoices(Settings& settings) const override { settings.MqttBroker = field_->text(); }

    QLineEdit* field() const { return field_; }

private:
    QGroupBox* box_;
    QLineEdit* field_;
};

// A group added later stands below the live page's group; the dialog grows and its
// buttons move below it. OK waits while it names a problem, with the control to
// correct focused and its text selected, and its choices are written with the others.
TEST_F(CfgDialogTest, AnAddedGroupStandsBelowTheOthersAndItsProblemHoldsOk) {
    auto added = std::make_unique<BrokerGroup>(&dialog());
    // Taken before the pointer is moved away. The dialog keeps the group alive, so the reference
    // stays usable.
    BrokerGroup& group = *added;
    dialog().addGroup(std::move(added));
    // The live page's group ends at 150 + 100 = 250, and a gap of 8 puts the new one at 258. Its
    // height and gap, 50 + 8 = 58, push the buttons from 258 to 316 and the dialog's height from
    // 291 to 349.
    EXPECT_EQ(group.box()->geometry(), QRect(8, 258, 265, 50));
    EXPECT_EQ(ui().OKBtn->geometry(), QRect(47, 316, 82, 25));
    EXPECT_EQ(ui().CancelBtn->geometry(), QRect(152, 316, 82, 25));
    EXPECT_EQ(dialog().size(), QSize(281, 349));
    EXPECT_EQ(dialog().minimumSize(), dialog().maximumSize()) << "fixed frame";
    // A line edit can be reached with Tab by default, so adding the group must have changed the
    // policy of its controls.
    EXPECT_FALSE(group.field()->focusPolicy() & Qt::TabFocus);

    Settings settings;
    settings.MqttBroker = QStringLiteral("mqtt://alt");
    const int result = showFilled(settings, [&group](TCfgDialog& shown) {
        EXPECT_EQ(group.field()->text(), QStringLiteral("mqtt://alt"));
        typeInto(*group.field(), QStringLiteral("falsch"));
        // Switches the live page on, so that its group has a choice of its own to write at the
        // end.
        LivePageControls(shown).clickSwitch();
        QTest::mouseClick(shown.ui().OKBtn, Qt::LeftButton);
        EXPECT_TRUE(shown.isVisible()) << "refused";
        EXPECT_EQ(shown.focusWidget(), group.field());
        EXPECT_EQ(group.field()->selectedText(), QStringLiteral("falsch"));

        // Typed without clearing the field first. The refused text is still selected and gets
        // replaced; were it not, the new text would be added to it.
        QTest::keyClicks(group.field(), QStringLiteral("mqtt://neu"));
        QTest::keyClick(&shown, Qt::Key_Return);
    });
    EXPECT_EQ(result, TCfgDialog::resultOk);
    // Starts from fresh settings, so the values checked below can only come from the groups.
    Settings chosen;
    dialog().writeGroupChoices(chosen);
    EXPECT_EQ(chosen.MqttBroker, QStringLiteral("mqtt://neu"));
    EXPECT_EQ(chosen.WebPort, 8080u) << "the live page's group's choice too";
}

} // namespace
