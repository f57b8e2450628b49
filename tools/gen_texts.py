#!/usr/bin/env python3
"""Writes src/resources/game_texts.h: every text the game's code uses, in Japanese
and in English, as Shift-JIS (CP932) byte strings, so that the sources stay plain UTF-8 and
every compiler (gcc, clang) produces the same bytes. Run it after editing TEXTS."""
import pathlib
import re

# (name, Japanese, English). The English edition shows the third column;
# every text needs both (the build of this header stops on a missing one).
# English is plain ASCII plus the symbols the game's face has (ENGLISH_SYMBOLS).
# A format (%d, %s) must take the same arguments in both columns.
TEXTS = [
    ("kWindowTitle", "ポロンガ -ミルメル-", "Polonga -Mirumeru-"),
    ("kGrassName", "草原", "Meadow"),
    ("kErrorMemory", "エラー発生\nメモリ確保に失敗しました", "An error occurred\nMemory could not be reserved"),
    ("kErrorPicture", "エラー発生\n画像の読み込みに失敗しました", "An error occurred\nA picture could not be read"),
    # The first two bytes name the station's and the town hall's families
    # (every building that rebuilds them starts with the same two).
    ("kStationName", "駅舎", "Station"),
    ("kTownHallName", "役所", "Town Hall"),
    ("kAdminQuestionNoOrdinance", "税率%d%%,条例なしに設定します。\nよろしいですか?",
     "Tax at %d%% and no ordinance.\nShall we go with that?"),
    ("kAdminQuestionOrdinance", "税率%d%%、\n%s\nに設定します。\nよろしいですか?",
     "Tax at %d%% with the\n%s ordinance.\nShall we go with that?"),
    ("kEvalTitle", "秘書による町の評価", "Sakura's Town Report"),
    ("kEvalEconomyHeader", "今回の景気ポイント", "Economy points"),
    ("kEvalEconomyValue", "%sポイント", "%s points"),
    ("kEvalEconomy500", "景気が500pt以上", "Economy 500+"),
    ("kEvalEconomy1000", "景気が1000pt以上", "Economy 1,000+"),
    ("kEvalEconomy2000", "景気が2000pt以上", "Economy 2,000+"),
    ("kEvalEconomy3500", "景気が3500pt以上", "Economy 3,500+"),
    ("kEvalEconomy5000", "景気が5000pt以上", "Economy 5,000+"),
    ("kEvalPlus5", "+5点", "+5 pts"),
    ("kEvalPlus10", "+10点", "+10 pts"),
    ("kEvalPlus20", "+20点", "+20 pts"),
    ("kEvalPopulationHeader", "今回の人口", "Population"),
    ("kEvalPopulationValue", "%s人", "%s people"),
    ("kEvalPopulationRow", "人口が%s人以上", "%s+ people"),
    ("kEvalScoreHeader", "今回のポロンガ度は！！", "And your Polonga score is..."),
    ("kEvalScore", "%d点", "%d pts"),
    ("kEvalDesu", "です!", "Well done!"),
    ("kVolumeLabel", "音量 ", "Volume "),
    ("kVolumeStep", "■", "■"),
    ("kVolumeMuted", "消音", "Muted"),
    ("kPostcardCaption", "ポロンガ -ミルメル-　%d年　ポロンガ度 %d点",
     "Polonga -Mirumeru-   %d   Polonga score %d"),
    ("kChartTenThousands", "%d万", "%d0,000"),
    ("kChartPercent", "%d%%", "%d%%"),
    ("kChartBoom", "好景気", "Boom"),
    ("kChartSlump", "不景気", "Slump"),
    ("kChartOrdinance", "条例", "Ordinance"),
    ("kChartScoreCaption", "最終ポロンガ度", "Final Polonga score"),
    ("kChartNoYears", "年が終わるたびに、ここに町のあゆみが描かれます",
     "Each year that ends adds its line to the town's story here"),
    ("kSaveFailed", "この年の町を保存できませんでした", "This year's town could not be saved"),
    ("kNoSaveFolder", "ホームフォルダが見つからないため、町は保存されません",
     "No home folder was found, so the town will not be saved"),
    ("kAlreadyRunning", "ポロンガはすでに起動しています", "Polonga is already running"),
    ("kBuildEffects", "住人%d  住みよさ%+d  にぎわい%+d", "Pop %d  Charm %+d  Buzz %+d"),
    ("kBuildMoneyShort", "%sには、お金が%d足りません", "Not enough money for %s - short by %d"),
    ("kFactorLiveability", "住みよさ", "Charm"),
    ("kFactorBustle", "にぎわい", "Buzz"),
    ("kFactorEconomy", "景気", "Economy"),
    ("kFactorIncome", "税収", "Tax income"),
    ("kFactorPopulation", "人口", "Pop"),
    ("kFactorUpMuch", "が大きく上がり", " up a lot"),
    ("kFactorUp", "が上がり", " up"),
    ("kFactorDown", "が下がり", " down"),
    ("kFactorDownMuch", "が大きく下がり", " down a lot"),
    ("kFactorListJoin", "・", ", "),
    ("kFactorClauseJoin", "、", "; "),
    ("kFactorSentenceEnd", "ます。", "."),
    ("kFactorNoChange", "町の数字は変わりません。", "The town's figures stay as they are."),
    ("kOrdinanceLine", "%s: %s", "%s: %s"),
    ("kNoOrdinanceLine", "条例なし: 町の数字に手を加えません。", "No ordinance: the town's figures are left alone."),
    ("kTaxLine", "税率: 上げると税収が増えますが、人口と景気は伸びにくくなります。",
     "Tax: higher brings in more money but slows population and economy."),
    ("kTileHint", "建てる場所をクリックしてください  (Esc: 一覧にもどる)", "Click where to build  (Esc: back to the list)"),
    ("kTileCannotBuild", "ここには建てられません", "You can't build here"),
    ("kTileReplace", "「%s」は取りこわされます", "The %s here will be torn down"),
    ("kPlacementReplace", "「%s」を取りこわして建てます", "Tear down the %s and build here"),
    ("kNoticeScreenshot", "スクリーンショットを保存しました", "Screenshot saved"),
    ("kNoticeScreenshotFailed", "スクリーンショットを保存できませんでした", "The screenshot could not be saved"),
    ("kNoticePostcard", "町の絵はがきを保存しました", "Postcard of the town saved"),
    ("kNoticePostcardFailed", "町の絵はがきを保存できませんでした", "The postcard could not be saved"),
    ("kNoticeSettings", "設定を保存しました", "Settings saved"),
    ("kNoticeSettingsFailed", "設定を保存できませんでした", "The settings could not be saved"),
    ("kHelpTitle", "ヘルプ", "Help"),
    ("kHelpLines", "マウスで遊べます。建設で建物を建てると、その年が終わります。\n"
     "Esc: 窓を閉じる・ひとつもどる・質問に「いいえ」\n"
     "矢印キー: 地図を動かす    Space / Enter: 話を進める\n"
     "M: 消音    - / +: 音量    F11 / Alt+Enter: 全画面\n"
     "F12: スクリーンショット    R (タイトルで): 町の記録\n"
     "下の数字の帯をクリックすると、町のあゆみのグラフが見られます。",
     "Play with the mouse. Building something ends the year.\n"
     "Esc: close a window, go back, answer No\n"
     "Arrow keys: move the map    Space / Enter: go on with a talk\n"
     "M: mute    - / +: volume    F11 / Alt+Enter: full screen\n"
     "F12: screenshot    R (on the title): town records\n"
     "Click the figures at the bottom to see the town's history chart."),
    ("kHelpSaves", "セーブと町の記録:", "Save and town records:"),
    ("kHelpPictures", "スクリーンショットと絵はがき:", "Screenshots and postcards:"),
    ("kHelpSettings", "設定:", "Settings:"),
    ("kHelpClose", "F1・Esc・クリックで閉じる", "F1, Esc or a click closes this page"),
    ("kTitleHelpHint", "F1: ヘルプ", "F1: Help"),
    ("kRecordsTitle", "町の記録", "Town Records"),
    ("kRecordsNone", "まだ記録はありません。51年を終えた町がここに残ります。",
     "No records yet. Every town that finishes its 51 years is kept here."),
    ("kRecordsBest", "いちばんの町", "Best towns"),
    ("kRecordsLatest", "最近の町", "Latest towns"),
    ("kRecordsDate", "%04d年%d月%d日  %d年まで", "%04d/%d/%d  until %d"),
    ("kRecordsScore", "ポロンガ度 %d点", "Polonga score %d"),
    ("kRecordsFigures", "人口 %d  景気 %d", "Pop %d  Economy %d"),
    ("kRecordsPeriods", "条例 %d回", "Ordinances: %d"),
    ("kRecordsNoPostcard", "絵はがきなし", "No postcard"),
    ("kRecordsClose", "R・Esc・クリックで閉じる", "R, Esc or a click closes this page"),
    ("kRecordsDownload", "絵はがきをクリックするとダウンロードできます", "Click a postcard to download it"),
    ("kRecordsButton", "町の記録", "Town Records"),
    ("kChartRecordsLink", "町の記録を見る", "See the town records"),
    ("kAskNewTown", "新しい町をはじめると、\n保存してある町は上書きされます。\nよろしいですか?",
     "Starting a new town will\n"
     "replace the saved one.\n"
     "Is that all right?"),
    ("kAskLeaveTown", "タイトルにもどりますか?\n町は前の年の終わりまで保存されています。",
     "Back to the title?\n"
     "The town is saved as of\n"
     "the end of last year."),
    ("kAskLeaveUnsavedTown", "タイトルにもどりますか?\nこの町はまだ一度も保存されていません。",
     "Back to the title?\nThis town has not been\nsaved yet."),
]


def escape(text: str) -> str:
    out = []
    after_hex = False
    for b in text.encode("cp932"):
        c = chr(b)
        if 0x20 <= b < 0x7F and c not in '"\\?':
            # A hex digit right after a \x escape would join it: split the literal.
            out.append(('""' if after_hex and c in "0123456789abcdefABCDEF" else "") + c)
            after_hex = False
        elif b == 0x0A:
            out.append("\\n")
            after_hex = False
        else:
            out.append("\\x%02X" % b)
            after_hex = True
    return "".join(out)


# The characters an English text may use besides printable ASCII.
ENGLISH_SYMBOLS = "■"


def check(texts) -> None:
    for row in texts:
        if len(row) != 3 or not row[2]:
            raise SystemExit(f"gen_texts: {row[0]} has no English version")
        name, japanese, english = row
        for ch in english:
            if not (0x20 <= ord(ch) < 0x7F or ch == "\n" or ch in ENGLISH_SYMBOLS):
                raise SystemExit(f"gen_texts: {name}: {ch!r} is outside the English set")
        fmt = lambda t: re.findall(r"%[-+0-9.]*[a-z]", t.replace("%%", ""))  # %% takes no argument
        if fmt(japanese) != fmt(english):
            raise SystemExit(f"gen_texts: {name}: the two formats take other arguments")


def main() -> None:
    check(TEXTS)
    lines = [
        "// Generated by tools/gen_texts.py: do not edit by hand.",
        "// The game's own texts as Shift-JIS (CP932) bytes, Japanese and English;",
        "// each reads as the one of the edition in use.",
        "#pragma once",
        "",
        '#include "resources/edition.h"',
        "",
        "namespace texts {",
        "struct EditionText {",
        "  const char* japanese;",
        "  const char* english;",
        "  const char* Get() const { return EnglishEdition() ? english : japanese; }",
        "  operator const char*() const { return Get(); }",
        "};",
        "",
    ]
    for name, japanese, english in TEXTS:
        lines.append("// " + japanese.replace("\n", "\\n"))
        lines.append(f'inline constexpr EditionText {name} = {{"{escape(japanese)}",')
        lines.append(f'    "{escape(english)}"}};')
    lines.append("")
    lines.append("// Every text above, for the checks that go through all of them.")
    lines.append("inline constexpr EditionText kAll[] = {")
    for name, _, _ in TEXTS:
        lines.append(f"    {name},")
    lines.append("};")
    lines.append("}  // namespace texts")
    lines.append("")
    root = pathlib.Path(__file__).resolve().parent.parent
    (root / "src/resources/game_texts.h").write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
