// The certificate trust requester on the Qt backend, reached as the engine
// reaches it (the hook the program installs): each button and the close
// gadget give their answer, Return does not trust, the text names the
// certificate, and quiet mode answers without a window.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "QtTestSupport.h"
#include "app/SessionHooks.h"
#include "core/QuietMode.h"
#include "ftp/ConnectionEnd.h"
#include "ftp/EngineHooks.h"
#include "ftp/TlsPeer.h"
#include "platform/LogLine.h"

namespace vorlix::toolkit::qt {
namespace {

// Shared by SelfSigned and the text check, so the fingerprint in the requester is matched
// character for character.
constexpr const char* kFingerprint =
    "3F:A1:09:5C:7E:22:B4:D0:81:6E:4A:F3:90:17:C8:2D:55:E6:0B:9A:74:13:DF:28:A0:6C:E9:41:B7:8F:35:02";

// Subject and issuer are the same, and the verify error matches the reason the tests pass to
// AskTrust, as a self-signed certificate reports it.
TlsPeer SelfSigned() {
    TlsPeer peer;
    peer.verifyError = "self-signed certificate";
    peer.subject = "CN = ftp.example.org, O = Example";
    peer.issuer = "CN = ftp.example.org, O = Example";
    peer.notBefore = "2026-01-01 00:00:00 UTC";
    peer.notAfter = "2027-01-01 00:00:00 UTC";
    peer.fingerprint = kFingerprint;
    return peer;
}

class QtTrustRequesterTest : public QtToolkitTest {
protected:
    // quiet is cleared before the hooks are installed, so every test but the quiet one reaches a
    // real requester.
    void SetUp() override {
        QtToolkitTest::SetUp();
        quiet = false;
        InstallSessionHooks();
    }
    // Resets quiet and empties the engine hooks, the lost-connection handler and the log sink, so
    // nothing set during the test is still installed for the next one.
    void TearDown() override {
        quiet = false;
        SetEngineHooks({});
        SetLostConnectionHandler(nullptr);
        SetLogSink({});
    }

    // Null when no modal widget is up, which is how the tests see that the requester has gone.
    static QWidget* Modal() { return QApplication::activeModalWidget(); }

    // Matches the button text exactly and returns null when no button matches; a modal must be
    // open, since Modal() is dereferenced without a check.
    static QPushButton* Button(const QString& label) {
        for (QPushButton* b : Modal()->findChildren<QPushButton*>())
            if (b->text() == label) return b;
        return nullptr;
    }

    // The requester's text, read before `act` answers it.
    static TrustAnswer Ask(std::function<void()> act, QString& body) {
        // AskTrust blocks in the requester's modal loop, so the reading and `act` are scheduled 50
        // ms ahead to run inside it; body gets the text of a label holding the word fingerprint,
        // the last such label if there are several.
        Later(50, [act = std::move(act), &body] {
            // A failed ASSERT here returns from the lambda only, so `act` is never run.
            ASSERT_NE(Modal(), nullptr);
            for (QLabel* label : Modal()->findChildren<QLabel*>())
                if (label->text().contains(QStringLiteral("fingerprint"))) body = label->text();
            act();
        });
        return AskTrust(SelfSigned(), "ftp.example.org", "self-signed certificate");
    }
};

TEST_F(QtTrustRequesterTest, EachButtonGivesItsAnswerAndClosingIsCancel) {
    const struct {
        const char* label;
        TrustAnswer answer;
    } buttons[] = {{"Trust always", TrustAnswer::Always}, {"Once", TrustAnswer::Once}, {"Cancel", TrustAnswer::Cancel}};
    // Each pass opens a fresh requester; AskTrust must return the answer paired with the clicked
    // button, and the button's accessible name must equal its text.
    for (const auto& b : buttons) {
        QString body;
        const QString label = QString::fromUtf8(b.label);
        EXPECT_EQ(Ask(
                      [label] {
                          QPushButton* button = Button(label);
                          ASSERT_NE(button, nullptr) << label.toStdString();
                          EXPECT_EQ(button->accessibleName(), label);
                          button->click();
                      },
                      body),
                  b.answer)
            << b.label;
        // A non-empty body shows the requester's text was read while it was still open.
        EXPECT_FALSE(body.isEmpty()) << b.label;
    }

    QString body;
    // Closing the window without a button answers Cancel and leaves no modal widget behind.
    EXPECT_EQ(Ask([] { Modal()->close(); }, body), TrustAnswer::Cancel) << "the close gadget";
    EXPECT_EQ(Modal(), nullptr);
}

// Return goes to the default button, which must be Cancel, so pressing it never trusts the
// certificate.
TEST_F(QtTrustRequesterTest, ReturnPressesCancel) {
    QString body;
    EXPECT_EQ(Ask(
                  [] {
                      QPushButton* cancel = Button(QStringLiteral("Cancel"));
                      ASSERT_NE(cancel, nullptr);
                      EXPECT_TRUE(cancel->isDefault());
                      QTest::keyClick(Modal(), Qt::Key_Return);
                  },
                  body),
              TrustAnswer::Cancel);
}

TEST_F(QtTrustRequesterTest, TheTextNamesTheHostTheReasonAndTheCertificate) {
    QString body;
    QString title;
    EXPECT_EQ(Ask(
                  [&title] {
                      // The title is read inside `act` because the modal is gone once AskTrust
                      // returns; the screenshot is taken then for the same reason.
                      title = Modal()->windowTitle();
                      SaveScreenshot(Modal(), QStringLiteral("trust_requester.png"));
                      Button(QStringLiteral("Cancel"))->click();
                  },
                  body),
              TrustAnswer::Cancel);
    EXPECT_EQ(title, QStringLiteral("Vorlix Certificate"));
    // Every part must appear in the label text read by Ask: the host, the reason, and the peer's
    // fields behind the prefixes Subject:, Issuer:, Valid from: and Valid until:.
    for (const QString& part :
         {QStringLiteral("ftp.example.org"), QStringLiteral("self-signed certificate"),
          QStringLiteral("Subject: CN = ftp.example.org, O = Example"),
          QStringLiteral("Issuer: CN = ftp.example.org, O = Example"),
          QStringLiteral("Valid from: 2026-01-01 00:00:00 UTC"), QStringLiteral("Valid until: 2027-01-01 00:00:00 UTC"),
          QString::fromLatin1(kFingerprint)})
        EXPECT_TRUE(body.contains(part)) << part.toStdString() << "\nin:\n" << body.toStdString();
}

// In quiet mode nobody is asked. Should a requester open all the same, the
// guard answers "Trust always", which the test then sees.
TEST_F(QtTrustRequesterTest, QuietModeCancelsWithoutAWindow) {
    quiet = true;
    bool shown = false;
    // A single-shot timer on the stack, so it goes with the test; 50 ms is the delay Ask uses to
    // find an open requester.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&shown] {
        if (QWidget* modal = Modal()) {
            shown = true;
            if (QPushButton* always = Button(QStringLiteral("Trust always"))) always->click();
            modal->close();
        }
    });
    guard.start(50);
    // In quiet mode AskTrust answers Cancel itself; shown still false and no modal left show that
    // no window was opened.
    EXPECT_EQ(AskTrust(SelfSigned(), "ftp.example.org", "self-signed certificate"), TrustAnswer::Cancel);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Modal(), nullptr);
}

}  // namespace
}  // namespace vorlix::toolkit::qt
