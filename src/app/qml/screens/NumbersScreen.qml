import QtQuick
import QtQuick.Layouts
import Numerology

// Tab 2: the name against the life path, and a mobile number and a business name as typed.
TabBody {
    id: screen

    readonly property NumStore store: App.store
    readonly property var luck: Engine.nameLuck(store.name, store.dobIso)
    readonly property string mobileText: mobile.text
    readonly property string bizText: biz.text
    readonly property bool hasMobile: /[0-9]/.test(mobileText)
    readonly property var mobileResult: hasMobile ? Engine.mobileNumber(mobileText, store.dobIso) : null
    readonly property bool hasBiz: bizText.trim().length > 0 && Engine.chaldeanName(bizText) > 0
    readonly property var bizResult: hasBiz ? Engine.businessName(bizText) : null

    objectName: "numbersScreen"

    SectionCard {
        title: qsTr("Name & Life Path")
        icon: "badge"
        spacing: 12

        RowLayout {
            width: parent.width

            Item { Layout.fillWidth: true }
            NumberBadge {
                objectName: "expressionBadge"
                // Room for the caption to wrap between words, not inside them.
                Layout.preferredWidth: Math.min(160, (parent.width - 24) / 2)
                Layout.alignment: Qt.AlignTop
                number: screen.luck.expression
                label: qsTr("Name (Expression)")
            }
            Item { Layout.fillWidth: true }
            NumberBadge {
                objectName: "lifePathBadge"
                Layout.preferredWidth: Math.min(160, (parent.width - 24) / 2)
                Layout.alignment: Qt.AlignTop
                number: screen.luck.lifePath
                label: qsTr("Life Path")
                color: HudTheme.secondary
            }
            Item { Layout.fillWidth: true }
        }
        RowLayout {
            width: parent.width
            spacing: 8

            Icon {
                name: screen.luck.aligned ? "verified" : "info"
                color: screen.luck.aligned ? HudTheme.good : HudTheme.mixed
                Layout.alignment: Qt.AlignTop
            }
            HudText {
                objectName: "luckText"
                Layout.fillWidth: true
                text: screen.luck.aligned
                      ? qsTr("Your name harmonises with your life path — a supportive name.")
                      : qsTr("Your name does not fully harmonise with your life path — see Remedies for tuning tips.")
                color: HudTheme.text
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
        }
        KV { label: qsTr("Friendly numbers"); value: screen.luck.friendly }
    }
    SectionCard {
        title: qsTr("Mobile number")
        icon: "smartphone"
        spacing: 12

        LabeledField {
            id: mobileBox

            objectName: "mobileField"
            iconName: "dialpad"
            hint: qsTr("Enter mobile number")
            inputMethodHints: Qt.ImhDialableCharactersOnly
            stored: screen.store.mobileInput
            onEdited: text => screen.store.setMobile(text)
        }
        ResultBlock {
            objectName: "mobileResult"
            visible: screen.mobileResult !== null
            band: screen.mobileResult ? screen.mobileResult.band : Band.Neutral
            value: screen.mobileResult ? screen.mobileResult.root : 0
            detail: screen.mobileResult ? screen.mobileResult.total + "  (" + screen.mobileResult.digits + " " + qsTr("digits") + ")" : ""
            verdict: screen.mobileResult ? screen.mobileResult.verdict : ""
            extra: !screen.mobileResult ? "" : (screen.mobileResult.harmony
                                                ? qsTr("This number harmonises with your Driver.")
                                                : qsTr("This number does not harmonise with your Driver."))
            extraGood: screen.mobileResult ? screen.mobileResult.harmony : false
        }
    }
    SectionCard {
        title: qsTr("Business name")
        icon: "storefront"
        spacing: 12

        LabeledField {
            id: bizBox

            objectName: "businessField"
            iconName: "business"
            hint: qsTr("Enter business / brand name")
            stored: screen.store.businessInput
            onEdited: text => screen.store.setBusiness(text)
        }
        ResultBlock {
            objectName: "businessResult"
            visible: screen.bizResult !== null
            band: screen.bizResult ? screen.bizResult.band : Band.Neutral
            value: screen.bizResult ? screen.bizResult.root : 0
            detail: screen.bizResult ? screen.bizResult.total + "  (" + qsTr("Chaldean") + ")" : ""
            verdict: screen.bizResult ? screen.bizResult.verdict : ""
        }
    }

    property alias mobile: mobileBox.field
    property alias biz: bizBox.field
}
