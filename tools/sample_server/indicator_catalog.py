"""The indicator series of the sample calendar, per country.

Each series has a release rule in the country's own calendar and clock (converted to the
server's local time when the feed is built), an importance of 1 to 5 stars, and either typical
figures or none (press conferences). The country indices are those of the gadget's flag table.
"""
from __future__ import annotations

from dataclasses import dataclass, field

from calendar_rules import (FRI, MON, Q1_AFTER, Q2_AFTER, Q3_AFTER, THU, TUE, WED, Monthly,
                            Rule, Weekly, meeting, minutes_of, month_label, on_day, on_nth, quarterly,
                            survey_label, us_gdp_label)


@dataclass(frozen=True)
class Figures:
    """How the forecast, previous and actual values of a series look."""

    base: float = 0.0
    spread: float = 0.0
    decimals: int = 1
    unit: str = ""
    forecast: bool = True  # auctions have no forecast
    fixed: str | None = None  # policy rates: the same text in every column


def pct(base: float, spread: float, decimals: int = 1) -> Figures:
    return Figures(base, spread, decimals, "%")


def idx(base: float, spread: float, decimals: int = 1) -> Figures:
    return Figures(base, spread, decimals, "")


def amount(base: float, spread: float, unit: str, decimals: int = 0) -> Figures:
    return Figures(base, spread, decimals, unit)


def auction(base: float, spread: float) -> Figures:
    return Figures(base, spread, 3, "%", forecast=False)


def rate(text: str) -> Figures:
    return Figures(fixed=text)


@dataclass(frozen=True)
class Country:
    index: int
    prefix: str  # the short name that starts every title: "米・", "日・"
    zone: str  # IANA zone of the statistics office
    clock: tuple[int, int]  # its usual release time


@dataclass(frozen=True)
class Series:
    country: Country
    name: str
    rule: Rule
    importance: int
    figures: Figures | None = None
    clock: tuple[int, int] | None = None
    red: bool | None = None  # default: five-star series are drawn in red
    zone: str | None = None

    @property
    def release_clock(self) -> tuple[int, int]:
        return self.clock or self.country.clock

    @property
    def release_zone(self) -> str:
        return self.zone or self.country.zone

    @property
    def highlight(self) -> bool:
        return self.importance >= 5 if self.red is None else self.red


@dataclass
class CountrySeries:
    country: Country
    entries: list[Series] = field(default_factory=list)

    def add(self, name: str, rule: Rule, importance: int, figures: Figures | None = None,
            at: tuple[int, int] | None = None, red: bool | None = None) -> None:
        self.entries.append(Series(self.country, name, rule, importance, figures, at, red))


CANADA = Country(0, "加・", "America/Toronto", (8, 30))
SWITZERLAND = Country(1, "スイス・", "Europe/Zurich", (8, 30))
EURO = Country(2, "欧・", "Europe/Brussels", (11, 0))
FRANCE = Country(3, "仏・", "Europe/Paris", (8, 45))
UK = Country(4, "英・", "Europe/London", (7, 0))
GERMANY = Country(5, "独・", "Europe/Berlin", (8, 0))
HONG_KONG = Country(6, "香港・", "Asia/Hong_Kong", (16, 30))
JAPAN = Country(7, "日・", "Asia/Tokyo", (8, 50))
NEW_ZEALAND = Country(8, "NZ・", "Pacific/Auckland", (10, 45))
SOUTH_AFRICA = Country(9, "南ア・", "Africa/Johannesburg", (10, 0))
US = Country(10, "米・", "America/New_York", (8, 30))
SWEDEN = Country(11, "スウェーデン・", "Europe/Stockholm", (8, 0))
AUSTRALIA = Country(12, "豪・", "Australia/Sydney", (11, 30))
NORWAY = Country(13, "ノルウェー・", "Europe/Oslo", (8, 0))
SINGAPORE = Country(14, "シンガポール・", "Asia/Singapore", (13, 0))
CHINA = Country(15, "中・", "Asia/Shanghai", (10, 0))

COUNTRIES = (CANADA, SWITZERLAND, EURO, FRANCE, UK, GERMANY, HONG_KONG, JAPAN, NEW_ZEALAND,
             SOUTH_AFRICA, US, SWEDEN, AUSTRALIA, NORWAY, SINGAPORE, CHINA)


def _us() -> CountrySeries:
    s = CountrySeries(US)
    s.add("非農業部門雇用者数", on_nth(1, FRI), 5, amount(18.0, 9.0, "万人", 1))
    s.add("失業率", on_nth(1, FRI), 5, pct(4.1, 0.15))
    s.add("平均時給(前月比)", on_nth(1, FRI), 4, pct(0.3, 0.1))
    s.add("平均時給(前年比)", on_nth(1, FRI), 4, pct(3.9, 0.2))
    s.add("労働参加率", on_nth(1, FRI), 2, pct(62.6, 0.15))
    s.add("ADP雇用統計", on_nth(1, WED), 4, amount(15.0, 6.0, "万人", 1), at=(8, 15))
    s.add("ISM製造業景況指数", on_day(1), 4, idx(48.5, 1.5), at=(10, 0))
    s.add("ISM非製造業景況指数", on_day(3), 4, idx(52.5, 1.5), at=(10, 0))
    s.add("JOLTS求人件数", on_nth(1, TUE, lag=2), 3, amount(770, 40, "万件"), at=(10, 0))
    s.add("消費者物価指数(CPI)(前月比)", on_day(12), 5, pct(0.2, 0.15))
    s.add("消費者物価指数(CPI)(前年比)", on_day(12), 5, pct(2.8, 0.3))
    s.add("消費者物価指数(CPIコア)(前月比)", on_day(12), 5, pct(0.3, 0.1))
    s.add("消費者物価指数(CPIコア)(前年比)", on_day(12), 5, pct(3.2, 0.2))
    s.add("生産者物価指数(PPI)(前月比)", on_day(13), 3, pct(0.2, 0.2))
    s.add("生産者物価指数(PPI)(前年比)", on_day(13), 3, pct(2.5, 0.4))
    s.add("生産者物価指数(PPIコア)(前年比)", on_day(13), 2, pct(3.0, 0.3))
    s.add("小売売上高(前月比)", on_day(15), 4, pct(0.4, 0.4))
    s.add("小売売上高(除自動車)(前月比)", on_day(15), 3, pct(0.3, 0.3))
    s.add("NY連銀製造業景気指数", on_day(15, lag=0), 3, idx(0.0, 8.0))
    s.add("輸入物価指数(前月比)", on_day(16), 2, pct(0.1, 0.3))
    s.add("企業在庫(前月比)", on_day(16, lag=2), 1, pct(0.1, 0.2), at=(10, 0))
    s.add("対米証券投資", on_day(16, lag=2), 1, amount(900, 400, "億ドル"), at=(16, 0))
    s.add("鉱工業生産(前月比)", on_day(17), 3, pct(0.1, 0.3), at=(9, 15))
    s.add("設備稼働率", on_day(17), 2, pct(77.5, 0.4), at=(9, 15))
    s.add("NAHB住宅市場指数", on_day(17, lag=0), 2, idx(44, 3, 0), at=(10, 0))
    s.add("フィラデルフィア連銀製造業景気指数", on_day(18, lag=0), 3, idx(-2.0, 8.0))
    s.add("住宅着工件数", on_day(18), 3, amount(135.0, 6.0, "万件", 1))
    s.add("建築許可件数", on_day(18), 3, amount(142.0, 5.0, "万件", 1))
    s.add("20年債入札", on_day(20, lag=0), 2, auction(4.6, 0.1), at=(13, 0))
    s.add("中古住宅販売件数", on_day(21), 3, amount(400, 15, "万件"), at=(10, 0))
    s.add("S&Pグローバル製造業PMI(速報値)", on_day(22, lag=0), 3, idx(49.5, 1.2), at=(9, 45))
    s.add("S&Pグローバルサービス業PMI(速報値)", on_day(22, lag=0), 3, idx(55.0, 1.5), at=(9, 45))
    s.add("リッチモンド連銀製造業指数", on_day(23, lag=0), 1, idx(-5, 6, 0), at=(10, 0))
    s.add("カンザスシティ連銀製造業活動指数", on_day(23, lag=0), 1, idx(-4, 6, 0), at=(11, 0))
    s.add("新築住宅販売件数", on_day(24), 3, amount(68.0, 4.0, "万件", 1), at=(10, 0))
    s.add("2年債入札", on_day(24, lag=0), 2, auction(4.2, 0.1), at=(13, 0))
    s.add("耐久財受注(前月比)", on_day(25), 3, pct(0.3, 1.5))
    s.add("耐久財受注(除輸送用機器)(前月比)", on_day(25), 3, pct(0.2, 0.4))
    s.add("5年債入札", on_day(25, lag=0), 2, auction(4.1, 0.1), at=(13, 0))
    s.add("S&P/ケース・シラー住宅価格指数(前年比)", on_day(26, lag=2), 2, pct(4.0, 0.5),
          at=(9, 0))
    s.add("7年債入札", on_day(26, lag=0), 2, auction(4.2, 0.1), at=(13, 0))
    s.add("実質GDP(前期比年率)", Monthly(day=26, label=us_gdp_label), 5, pct(2.4, 0.6))
    s.add("GDP個人消費(前期比年率)", Monthly(day=26, label=us_gdp_label), 3, pct(2.6, 0.5))
    s.add("コアPCEデフレーター(前期比年率)", Monthly(day=26, label=us_gdp_label), 3,
          pct(2.8, 0.3))
    s.add("コンファレンスボード消費者信頼感指数", on_nth(-1, TUE, lag=0), 3, idx(100.0, 4.0),
          at=(10, 0))
    s.add("個人所得(前月比)", on_day(27), 2, pct(0.3, 0.15))
    s.add("個人消費支出(前月比)", on_day(27), 3, pct(0.3, 0.2))
    s.add("PCEデフレーター(前年比)", on_day(27), 4, pct(2.5, 0.2))
    s.add("PCEコアデフレーター(前月比)", on_day(27), 4, pct(0.2, 0.1))
    s.add("PCEコアデフレーター(前年比)", on_day(27), 4, pct(2.8, 0.2))
    s.add("中古住宅販売保留(前月比)", on_day(28), 2, pct(0.5, 2.0), at=(10, 0))
    s.add("シカゴ購買部協会景気指数", on_day(29, lag=0), 2, idx(46.0, 3.0), at=(9, 45))
    s.add("ダラス連銀製造業活動指数", on_nth(-1, MON, lag=0), 1, idx(-6, 7, 0), at=(10, 30))
    s.add("貿易収支", on_day(5, lag=2), 3, amount(-750, 50, "億ドル"))
    s.add("消費者信用残高", on_day(7, lag=2), 1, amount(120, 60, "億ドル"), at=(15, 0))
    s.add("卸売在庫(前月比)", on_day(9, lag=2), 1, pct(0.1, 0.3), at=(10, 0))
    s.add("財政収支", on_day(11), 1, amount(-1800, 500, "億ドル"), at=(14, 0))
    s.add("ミシガン大学消費者信頼感指数(速報値)", on_nth(2, FRI, lag=0), 3, idx(72.0, 3.0),
          at=(10, 0))
    s.add("ミシガン大学消費者信頼感指数(確報値)", on_nth(-1, FRI, lag=0), 2, idx(72.0, 3.0),
          at=(10, 0))
    s.add("10年債入札", on_nth(2, WED, lag=0), 3, auction(4.3, 0.1), at=(13, 0))
    s.add("30年債入札", on_nth(2, THU, lag=0), 3, auction(4.5, 0.1), at=(13, 0))
    s.add("3年債入札", on_nth(2, TUE, lag=0), 2, auction(4.1, 0.1), at=(13, 0))
    s.add("FOMC政策金利", meeting(3, WED), 5, rate("4.25-4.50%"), at=(14, 0))
    s.add("FRB議長定例記者会見", meeting(3, WED), 5, at=(14, 30))
    s.add("FOMC議事録", minutes_of(1, WED), 4, at=(14, 0))
    s.add("地区連銀経済報告(ベージュブック)", on_nth(1, WED, lag=0), 2, at=(14, 0))
    s.add("新規失業保険申請件数", Weekly(THU), 3, amount(22.5, 1.2, "万件", 1))
    s.add("失業保険継続受給者数", Weekly(THU), 2, amount(187.0, 4.0, "万件", 1))
    s.add("MBA住宅ローン申請指数(前週比)", Weekly(WED), 1, pct(0.0, 5.0), at=(7, 0))
    s.add("EIA週間原油在庫", Weekly(WED), 2, amount(-100, 300, "万バレル"), at=(10, 30))
    s.add("EIA週間天然ガス貯蔵量", Weekly(THU), 1, amount(-50, 40, "億立方フィート"),
          at=(10, 30))
    s.add("ISM製造業価格指数", on_day(1), 2, idx(52.0, 3.0), at=(10, 0))
    s.add("ISM非製造業価格指数", on_day(3), 2, idx(60.0, 3.0), at=(10, 0))
    s.add("S&Pグローバル製造業PMI(確報値)", on_day(1), 2, idx(49.5, 1.2), at=(9, 45))
    s.add("S&Pグローバルサービス業PMI(確報値)", on_day(3), 2, idx(55.0, 1.5), at=(9, 45))
    s.add("建設支出(前月比)", on_day(1, lag=2), 1, pct(0.1, 0.5), at=(10, 0))
    s.add("製造業受注(前月比)", on_day(4, lag=2), 2, pct(0.2, 1.5), at=(10, 0))
    s.add("耐久財受注(確報値)(前月比)", on_day(4, lag=2), 1, pct(0.3, 1.5), at=(10, 0))
    s.add("チャレンジャー人員削減数(前年比)", on_nth(1, THU), 1, pct(10.0, 30.0), at=(7, 30))
    s.add("NY連銀インフレ期待(1年先)", on_day(9), 1, pct(3.0, 0.2), at=(11, 0))
    s.add("NFIB中小企業楽観指数", on_nth(2, TUE), 1, idx(95.0, 2.0), at=(6, 0))
    s.add("輸出物価指数(前月比)", on_day(16), 1, pct(0.0, 0.4))
    s.add("景気先行指標総合指数(前月比)", on_day(19), 1, pct(-0.2, 0.3), at=(10, 0))
    s.add("シカゴ連銀全米活動指数", on_day(23), 1, idx(-0.1, 0.2, 2))
    s.add("FHFA住宅価格指数(前月比)", on_day(26, lag=2), 1, pct(0.3, 0.3), at=(9, 0))
    s.add("経常収支", quarterly(18, months=Q3_AFTER), 1, amount(-2700, 200, "億ドル"))
    s.add("EIA週間ガソリン在庫", Weekly(WED), 1, amount(50, 200, "万バレル"), at=(10, 30))
    return s


def _japan() -> CountrySeries:
    s = CountrySeries(JAPAN)
    s.add("日銀金融政策決定会合", meeting(3, THU), 5, rate("0.50%"), at=(12, 0))
    s.add("日銀総裁定例記者会見", meeting(3, THU), 5, at=(15, 30))
    s.add("日銀金融政策決定会合議事要旨", minutes_of(1, WED), 2)
    s.add("日銀金融政策決定会合における主な意見", minutes_of(1, MON), 2)
    s.add("全国消費者物価指数(生鮮食品除く)(前年比)", on_nth(3, FRI), 4, pct(2.5, 0.3),
          at=(8, 30))
    s.add("全国消費者物価指数(前年比)", on_nth(3, FRI), 3, pct(2.8, 0.3), at=(8, 30))
    s.add("東京都区部消費者物価指数(生鮮食品除く)(前年比)", on_nth(-1, FRI, lag=0), 4,
          pct(2.2, 0.3), at=(8, 30))
    s.add("鉱工業生産(速報値)(前月比)", on_day(28), 3, pct(0.2, 1.5))
    s.add("鉱工業生産(速報値)(前年比)", on_day(28), 2, pct(-1.0, 2.0))
    s.add("鉱工業生産(確報値)(前月比)", on_day(15, lag=2), 1, pct(0.2, 1.5), at=(13, 30))
    s.add("失業率", on_day(28), 3, pct(2.5, 0.1), at=(8, 30))
    s.add("有効求人倍率", on_day(28), 2, Figures(1.25, 0.02, 2, "倍"), at=(8, 30))
    s.add("商業動態統計(小売業販売額)(前年比)", on_day(28), 2, pct(2.8, 1.0))
    s.add("貿易統計(通関ベース)", on_day(19), 3, amount(-4500, 2500, "億円"))
    s.add("経常収支", on_day(8, lag=2), 3, amount(25000, 5000, "億円"))
    s.add("機械受注(前月比)", on_day(17, lag=2), 3, pct(0.0, 4.0))
    s.add("機械受注(前年比)", on_day(17, lag=2), 2, pct(2.0, 5.0))
    s.add("国内企業物価指数(前月比)", on_day(11), 2, pct(0.2, 0.2))
    s.add("国内企業物価指数(前年比)", on_day(11), 3, pct(3.0, 0.4))
    s.add("企業向けサービス価格指数(前年比)", on_day(24), 1, pct(3.0, 0.3))
    s.add("景気ウォッチャー調査(現状判断DI)", on_day(9), 2, idx(48.0, 1.5), at=(14, 0))
    s.add("景気ウォッチャー調査(先行き判断DI)", on_day(9), 2, idx(48.5, 1.5), at=(14, 0))
    s.add("景気動向指数(速報値)(先行指数)", on_day(7, lag=2), 2, idx(108.0, 1.0), at=(14, 0))
    s.add("景気動向指数(速報値)(一致指数)", on_day(7, lag=2), 2, idx(116.0, 1.0), at=(14, 0))
    s.add("マネーストックM2(前年比)", on_day(11), 1, pct(1.2, 0.2))
    s.add("新設住宅着工戸数(前年比)", on_day(27), 1, pct(-3.0, 5.0), at=(14, 0))
    s.add("家計調査(消費支出)(前年比)", on_day(6, lag=2), 2, pct(-0.5, 2.0), at=(8, 30))
    s.add("毎月勤労統計(実質賃金)(前年比)", on_day(7, lag=2), 2, pct(-0.5, 1.0), at=(8, 30))
    s.add("毎月勤労統計(現金給与総額)(前年比)", on_day(7, lag=2), 2, pct(2.8, 0.8),
          at=(8, 30))
    s.add("第3次産業活動指数(前月比)", on_day(14, lag=2), 1, pct(0.2, 0.6), at=(13, 30))
    s.add("工作機械受注(速報値)(前年比)", on_day(12), 1, pct(5.0, 8.0), at=(15, 0))
    s.add("消費者態度指数", on_day(27, lag=0), 1, idx(36.0, 0.8), at=(14, 0))
    s.add("製造業PMI(速報値)", on_day(22, lag=0), 2, idx(49.0, 0.8), at=(9, 30))
    s.add("サービス業PMI(速報値)", on_day(22, lag=0), 2, idx(50.5, 1.0), at=(9, 30))
    tankan = Monthly(day=13, months=(12,), label=survey_label)
    s.add("日銀短観(大企業製造業業況判断)", tankan, 4, idx(13, 2, 0))
    s.add("日銀短観(大企業非製造業業況判断)", tankan, 3, idx(33, 2, 0))
    s.add("日銀短観(大企業全産業設備投資)", tankan, 2, pct(10.0, 1.5))
    s.add("実質GDP(速報値)(前期比)", quarterly(15, months=Q2_AFTER), 4, pct(0.2, 0.4))
    s.add("実質GDP(速報値)(前期比年率)", quarterly(15, months=Q2_AFTER), 4, pct(0.8, 1.5))
    s.add("実質GDP(改定値)(前期比)", quarterly(8, months=Q3_AFTER), 3, pct(0.2, 0.4))
    s.add("実質GDP(改定値)(前期比年率)", quarterly(8, months=Q3_AFTER), 3, pct(0.8, 1.5))
    s.add("10年利付国債入札", on_nth(1, TUE, lag=0), 2, auction(1.1, 0.05), at=(12, 35))
    s.add("30年利付国債入札", on_nth(1, THU, lag=0), 2, auction(2.3, 0.05), at=(12, 35))
    s.add("5年利付国債入札", on_nth(2, TUE, lag=0), 1, auction(0.8, 0.05), at=(12, 35))
    s.add("20年利付国債入札", on_nth(3, TUE, lag=0), 1, auction(1.9, 0.05), at=(12, 35))
    s.add("2年利付国債入札", on_nth(1, FRI, lag=0), 1, auction(0.6, 0.05), at=(12, 35))
    s.add("40年利付国債入札", on_nth(4, WED, lag=0), 1, auction(2.6, 0.05), at=(12, 35))
    s.add("対外対内証券売買契約等の状況(対外中長期債投資)", Weekly(THU), 1,
          amount(2000, 6000, "億円"))
    s.add("対外対内証券売買契約等の状況(対内株式投資)", Weekly(THU), 1,
          amount(0, 5000, "億円"))
    s.add("全国消費者物価指数(生鮮食品・エネルギー除く)(前年比)", on_nth(3, FRI), 3,
          pct(2.4, 0.3), at=(8, 30))
    s.add("東京都区部消費者物価指数(前年比)", on_nth(-1, FRI, lag=0), 2, pct(2.5, 0.3),
          at=(8, 30))
    s.add("東京都区部消費者物価指数(生鮮食品・エネルギー除く)(前年比)", on_nth(-1, FRI, lag=0),
          2, pct(1.9, 0.3), at=(8, 30))
    s.add("マネタリーベース(前年比)", on_day(2), 1, pct(-2.0, 1.0))
    s.add("新車販売台数(前年比)", on_day(1), 1, pct(2.0, 6.0), at=(14, 0))
    s.add("外貨準備高", on_day(8), 1, amount(12300, 100, "億ドル"), at=(8, 50))
    s.add("国際収支(貿易収支)", on_day(8, lag=2), 1, amount(-3000, 2000, "億円"))
    s.add("銀行貸出残高(前年比)", on_day(9), 1, pct(3.0, 0.3))
    s.add("輸入物価指数(円ベース)(前年比)", on_day(11), 1, pct(-2.0, 3.0))
    s.add("設備稼働率(前月比)", on_day(15, lag=2), 1, pct(0.0, 1.5), at=(13, 30))
    s.add("貿易統計(季調済)", on_day(19), 2, amount(-3000, 2000, "億円"))
    s.add("輸出(前年比)", on_day(19), 2, pct(3.0, 4.0))
    s.add("輸入(前年比)", on_day(19), 2, pct(1.0, 4.0))
    s.add("全国百貨店売上高(前年比)", on_day(24), 1, pct(3.0, 3.0), at=(14, 30))
    s.add("景気動向指数(改定値)(一致指数)", on_day(24, lag=2), 1, idx(116.0, 1.0),
          at=(14, 0))
    s.add("工作機械受注(確報値)(前年比)", on_day(25, lag=1), 1, pct(5.0, 8.0), at=(15, 0))
    return s


def _euro() -> CountrySeries:
    s = CountrySeries(EURO)
    s.add("ECB政策金利(主要リファイナンス・オペ金利)", meeting(2, THU), 5, rate("3.15%"),
          at=(14, 15))
    s.add("ECB預金ファシリティ金利", meeting(2, THU), 4, rate("3.00%"), at=(14, 15))
    s.add("ECB総裁定例記者会見", meeting(2, THU), 5, at=(14, 45))
    s.add("ECB理事会議事要旨", minutes_of(1, THU), 2, at=(13, 30))
    s.add("ECB経済報告", on_nth(4, THU, lag=0), 1, at=(10, 0))
    s.add("消費者物価指数(HICP)(速報値)(前年比)", on_day(2), 4, pct(2.2, 0.3))
    s.add("消費者物価指数(HICPコア)(速報値)(前年比)", on_day(2), 4, pct(2.7, 0.2))
    s.add("消費者物価指数(HICP)(改定値)(前年比)", on_day(18), 3, pct(2.2, 0.3))
    s.add("消費者物価指数(HICP)(改定値)(前月比)", on_day(18), 2, pct(0.1, 0.3))
    s.add("失業率", on_day(2, lag=2), 2, pct(6.3, 0.1))
    s.add("小売売上高(前月比)", on_day(6, lag=2), 2, pct(0.2, 0.5))
    s.add("小売売上高(前年比)", on_day(6, lag=2), 2, pct(1.5, 0.8))
    s.add("生産者物価指数(PPI)(前年比)", on_day(5, lag=2), 1, pct(-1.0, 1.0))
    s.add("鉱工業生産(前月比)", on_day(14, lag=2), 2, pct(0.0, 1.0))
    s.add("鉱工業生産(前年比)", on_day(14, lag=2), 2, pct(-1.5, 1.5))
    s.add("貿易収支(季調済)", on_day(16, lag=2), 1, amount(120, 40, "億ユーロ"))
    s.add("経常収支(季調済)", on_day(19, lag=2), 1, amount(300, 80, "億ユーロ"))
    s.add("ZEW景況感調査", on_nth(3, TUE, lag=0), 3, idx(15.0, 8.0))
    s.add("消費者信頼感(速報値)", on_day(20, lag=0), 2, idx(-14.0, 1.0), at=(16, 0))
    s.add("製造業PMI(速報値)", on_day(23, lag=0), 3, idx(45.5, 1.0), at=(10, 0))
    s.add("サービス業PMI(速報値)", on_day(23, lag=0), 3, idx(50.5, 1.2), at=(10, 0))
    s.add("製造業PMI(確報値)", on_day(1), 2, idx(45.5, 1.0), at=(10, 0))
    s.add("サービス業PMI(確報値)", on_day(3), 2, idx(50.5, 1.2), at=(10, 0))
    s.add("経済信頼感", on_day(27, lag=0), 1, idx(95.0, 1.5))
    s.add("マネーサプライM3(前年比)", on_day(27), 1, pct(3.5, 0.4), at=(10, 0))
    s.add("GDP(速報値)(前期比)", quarterly(30, months=Q1_AFTER), 3, pct(0.3, 0.2))
    s.add("GDP(改定値)(前期比)", quarterly(14, months=Q2_AFTER), 2, pct(0.3, 0.2))
    s.add("GDP(確報値)(前期比)", quarterly(6, months=Q3_AFTER), 1, pct(0.3, 0.2))
    s.add("総合PMI(速報値)", on_day(23, lag=0), 2, idx(49.5, 1.0), at=(10, 0))
    s.add("総合PMI(確報値)", on_day(3), 1, idx(49.5, 1.0), at=(10, 0))
    s.add("センティックス投資家信頼感", on_nth(1, MON, lag=0), 1, idx(-15.0, 3.0), at=(10, 30))
    s.add("建設支出(前月比)", on_day(19, lag=2), 1, pct(0.0, 1.0))
    s.add("消費者信頼感(確報値)", on_day(27, lag=0), 1, idx(-14.0, 1.0))
    s.add("民間部門融資(前年比)", on_day(27), 1, pct(1.0, 0.3), at=(10, 0))
    return s


def _germany() -> CountrySeries:
    s = CountrySeries(GERMANY)
    s.add("IFO景況感指数", on_day(24, lag=0), 4, idx(86.0, 1.5), at=(10, 0))
    s.add("IFO期待指数", on_day(24, lag=0), 2, idx(87.0, 1.5), at=(10, 0))
    s.add("IFO現況指数", on_day(24, lag=0), 2, idx(85.0, 1.5), at=(10, 0))
    s.add("ZEW景況感調査(期待指数)", on_nth(3, TUE, lag=0), 4, idx(10.0, 8.0), at=(11, 0))
    s.add("ZEW景況感調査(現状評価)", on_nth(3, TUE, lag=0), 2, idx(-85.0, 5.0), at=(11, 0))
    s.add("消費者物価指数(CPI)(速報値)(前月比)", on_day(29, lag=0), 3, pct(0.2, 0.3),
          at=(14, 0))
    s.add("消費者物価指数(CPI)(速報値)(前年比)", on_day(29, lag=0), 4, pct(2.2, 0.3),
          at=(14, 0))
    s.add("消費者物価指数(CPI)(改定値)(前年比)", on_day(12), 2, pct(2.2, 0.3))
    s.add("失業率", on_day(28, lag=0), 3, pct(6.1, 0.1), at=(9, 55))
    s.add("失業者数", on_day(28, lag=0), 3, amount(1.5, 1.5, "万人", 1), at=(9, 55))
    s.add("製造業新規受注(前月比)", on_day(6, lag=2), 3, pct(0.5, 2.5))
    s.add("鉱工業生産(前月比)", on_day(7, lag=2), 3, pct(0.0, 1.5))
    s.add("貿易収支", on_day(8, lag=2), 2, amount(180, 30, "億ユーロ"))
    s.add("小売売上高(前月比)", on_day(30), 2, pct(0.2, 1.0))
    s.add("小売売上高(前年比)", on_day(30), 1, pct(1.0, 1.5))
    s.add("製造業PMI(速報値)", on_day(23, lag=0), 3, idx(43.0, 1.2), at=(9, 30))
    s.add("サービス業PMI(速報値)", on_day(23, lag=0), 3, idx(51.0, 1.2), at=(9, 30))
    s.add("製造業PMI(確報値)", on_day(1), 2, idx(43.0, 1.2), at=(9, 55))
    s.add("サービス業PMI(確報値)", on_day(3), 2, idx(51.0, 1.2), at=(9, 55))
    s.add("GfK消費者信頼感調査", on_day(27, lag=-1), 2, idx(-22.0, 1.5))
    s.add("生産者物価指数(PPI)(前年比)", on_day(20), 1, pct(-0.5, 0.8))
    s.add("輸入物価指数(前月比)", on_day(29), 1, pct(0.0, 0.5))
    s.add("GDP(速報値)(前期比)", quarterly(30, months=Q1_AFTER), 3, pct(0.1, 0.2), at=(10, 0))
    s.add("GDP(改定値)(前期比)", quarterly(23, months=Q2_AFTER), 2, pct(0.1, 0.2))
    s.add("10年債入札", on_nth(2, WED, lag=0), 1, auction(2.3, 0.05), at=(11, 30))
    s.add("5年債入札", on_nth(1, WED, lag=0), 1, auction(2.1, 0.05), at=(11, 30))
    s.add("2年債入札", on_nth(3, TUE, lag=0), 1, auction(2.0, 0.05), at=(11, 30))
    s.add("総合PMI(速報値)", on_day(23, lag=0), 2, idx(47.5, 1.2), at=(9, 30))
    s.add("消費者物価指数(HICP)(速報値)(前年比)", on_day(29, lag=0), 2, pct(2.4, 0.3),
          at=(14, 0))
    s.add("製造業新規受注(前年比)", on_day(6, lag=2), 1, pct(-2.0, 3.0))
    s.add("鉱工業生産(前年比)", on_day(7, lag=2), 1, pct(-3.0, 2.0))
    s.add("経常収支", on_day(8, lag=2), 1, amount(220, 40, "億ユーロ"))
    s.add("卸売物価指数(前月比)", on_day(10), 1, pct(0.0, 0.5))
    s.add("建設業PMI", on_day(6), 1, idx(40.0, 2.0), at=(9, 30))
    return s


def _france() -> CountrySeries:
    s = CountrySeries(FRANCE)
    s.add("消費者物価指数(CPI)(速報値)(前年比)", on_day(29, lag=0), 2, pct(1.5, 0.3))
    s.add("消費者物価指数(CPI)(改定値)(前月比)", on_day(13), 1, pct(0.1, 0.3))
    s.add("消費者物価指数(CPI)(改定値)(前年比)", on_day(13), 1, pct(1.5, 0.3))
    s.add("製造業PMI(速報値)", on_day(23, lag=0), 2, idx(44.0, 1.2), at=(9, 15))
    s.add("サービス業PMI(速報値)", on_day(23, lag=0), 2, idx(47.0, 1.5), at=(9, 15))
    s.add("製造業PMI(確報値)", on_day(1), 1, idx(44.0, 1.2), at=(9, 50))
    s.add("サービス業PMI(確報値)", on_day(3), 1, idx(47.0, 1.5), at=(9, 50))
    s.add("鉱工業生産(前月比)", on_day(5, lag=2), 2, pct(0.0, 1.2))
    s.add("貿易収支", on_day(7, lag=2), 1, amount(-65, 10, "億ユーロ"))
    s.add("消費者信頼感指数", on_day(26, lag=0), 1, idx(90, 2, 0))
    s.add("企業景況感指数", on_day(21, lag=0), 1, idx(96, 2, 0))
    s.add("家計消費支出(前月比)", on_day(30), 1, pct(0.1, 0.6))
    s.add("GDP(速報値)(前期比)", quarterly(30, months=Q1_AFTER), 2, pct(0.2, 0.2),
          at=(7, 30))
    s.add("ILO失業率", quarterly(14, months=Q2_AFTER), 1, pct(7.4, 0.2), at=(7, 30))
    s.add("総合PMI(速報値)", on_day(23, lag=0), 1, idx(46.0, 1.2), at=(9, 15))
    s.add("消費者物価指数(HICP)(速報値)(前年比)", on_day(29, lag=0), 1, pct(1.7, 0.3))
    s.add("生産者物価指数(PPI)(前月比)", on_day(30), 1, pct(0.0, 0.5))
    s.add("10年債入札", on_nth(1, THU, lag=0), 1, auction(3.1, 0.05), at=(10, 50))
    return s


def _uk() -> CountrySeries:
    s = CountrySeries(UK)
    s.add("BOE政策金利", meeting(3, THU), 5, rate("4.75%"), at=(12, 0))
    s.add("MPC議事要旨", meeting(3, THU), 4, at=(12, 0))
    s.add("消費者物価指数(CPI)(前月比)", on_nth(3, WED), 4, pct(0.2, 0.3))
    s.add("消費者物価指数(CPI)(前年比)", on_nth(3, WED), 5, pct(2.4, 0.3))
    s.add("消費者物価指数(CPIコア)(前年比)", on_nth(3, WED), 4, pct(3.4, 0.2))
    s.add("小売物価指数(RPI)(前年比)", on_nth(3, WED), 2, pct(3.3, 0.3))
    s.add("生産者物価指数(PPI)(産出)(前年比)", on_nth(3, WED), 1, pct(-0.5, 0.6))
    s.add("小売売上高(前月比)", on_nth(3, FRI), 3, pct(0.3, 0.6))
    s.add("小売売上高(前年比)", on_nth(3, FRI), 2, pct(1.5, 1.2))
    s.add("小売売上高(除自動車燃料)(前月比)", on_nth(3, FRI), 2, pct(0.3, 0.6))
    s.add("ILO失業率", on_nth(3, TUE, lag=2), 3, pct(4.3, 0.1))
    s.add("失業保険申請件数", on_nth(3, TUE), 2, amount(2.0, 1.5, "万件", 1))
    s.add("平均週給(前年比)", on_nth(3, TUE, lag=2), 3, pct(5.0, 0.4))
    s.add("月次GDP(前月比)", on_day(12, lag=2), 3, pct(0.1, 0.3))
    s.add("鉱工業生産(前月比)", on_day(12, lag=2), 2, pct(0.0, 0.8))
    s.add("製造業生産高(前月比)", on_day(12, lag=2), 2, pct(0.0, 0.9))
    s.add("貿易収支", on_day(12, lag=2), 2, amount(-180, 20, "億ポンド"))
    s.add("S&Pグローバル/CIPS製造業PMI(速報値)", on_day(23, lag=0), 3, idx(47.5, 1.0),
          at=(9, 30))
    s.add("S&Pグローバル/CIPSサービス業PMI(速報値)", on_day(23, lag=0), 3, idx(51.0, 1.0),
          at=(9, 30))
    s.add("S&Pグローバル/CIPS製造業PMI(確報値)", on_day(1), 2, idx(47.5, 1.0), at=(9, 30))
    s.add("S&Pグローバル/CIPSサービス業PMI(確報値)", on_day(3), 2, idx(51.0, 1.0),
          at=(9, 30))
    s.add("S&Pグローバル/CIPS建設業PMI", on_day(6), 1, idx(53.0, 1.5), at=(9, 30))
    s.add("GfK消費者信頼感調査", on_day(20, lag=0), 2, idx(-18, 2, 0), at=(0, 1))
    s.add("ネーションワイド住宅価格(前月比)", on_day(1), 1, pct(0.3, 0.4))
    s.add("ハリファックス住宅価格(前月比)", on_day(7), 1, pct(0.3, 0.5))
    s.add("公共部門ネット借入額", on_day(20), 1, amount(130, 30, "億ポンド"))
    s.add("GDP(速報値)(前期比)", quarterly(14, months=Q2_AFTER), 3, pct(0.3, 0.3))
    s.add("GDP(確報値)(前期比)", quarterly(23, months=Q3_AFTER), 2, pct(0.3, 0.3))
    s.add("10年債入札", on_nth(2, TUE, lag=0), 1, auction(4.4, 0.05), at=(10, 0))
    s.add("30年債入札", on_nth(3, WED, lag=0), 1, auction(4.9, 0.05), at=(10, 0))
    s.add("S&Pグローバル/CIPS総合PMI(速報値)", on_day(23, lag=0), 2, idx(50.5, 1.0),
          at=(9, 30))
    s.add("BRC小売売上高調査(前年比)", on_nth(2, TUE), 1, pct(1.0, 1.5), at=(0, 1))
    s.add("RICS住宅価格指数", on_nth(2, THU), 1, idx(10, 8, 0), at=(0, 1))
    s.add("住宅ローン承認件数", on_day(2, lag=2), 2, amount(6.5, 0.4, "万件", 2), at=(9, 30))
    s.add("消費者信用残高", on_day(2, lag=2), 1, amount(12, 4, "億ポンド", 1), at=(9, 30))
    s.add("マネーサプライM4(前月比)", on_day(2, lag=2), 1, pct(0.3, 0.4), at=(9, 30))
    s.add("建設支出(前月比)", on_day(12, lag=2), 1, pct(0.0, 1.0))
    s.add("CBI製造業受注指数", on_day(21, lag=0), 1, idx(-25, 6, 0), at=(11, 0))
    s.add("CBI流通取引調査", on_day(27, lag=0), 1, idx(-20, 8, 0), at=(11, 0))
    s.add("経常収支", quarterly(23, months=Q3_AFTER), 1, amount(-200, 40, "億ポンド"))
    return s


def _canada() -> CountrySeries:
    s = CountrySeries(CANADA)
    s.add("BOC政策金利", meeting(2, WED), 5, rate("3.25%"), at=(9, 45))
    s.add("新規雇用者数", on_nth(1, FRI), 4, amount(2.5, 2.5, "万人", 1))
    s.add("失業率", on_nth(1, FRI), 4, pct(6.7, 0.15))
    s.add("消費者物価指数(CPI)(前月比)", on_nth(3, TUE), 3, pct(0.1, 0.3))
    s.add("消費者物価指数(CPI)(前年比)", on_nth(3, TUE), 4, pct(2.0, 0.3))
    s.add("CPIトリム平均値(前年比)", on_nth(3, TUE), 2, pct(2.6, 0.2))
    s.add("CPI中央値(前年比)", on_nth(3, TUE), 2, pct(2.5, 0.2))
    s.add("小売売上高(前月比)", on_day(21, lag=2), 3, pct(0.4, 0.6))
    s.add("小売売上高(除自動車)(前月比)", on_day(21, lag=2), 2, pct(0.3, 0.5))
    s.add("月次GDP(前月比)", on_day(28, lag=2), 3, pct(0.1, 0.2))
    s.add("四半期GDP(前期比年率)", quarterly(28, months=Q2_AFTER), 3, pct(1.0, 0.6))
    s.add("貿易収支", on_day(5, lag=2), 2, amount(-10.0, 8.0, "億カナダドル", 1))
    s.add("住宅着工件数", on_day(15), 2, amount(24.5, 1.5, "万件", 1), at=(8, 15))
    s.add("製造業出荷(前月比)", on_day(14, lag=2), 2, pct(0.2, 1.0))
    s.add("卸売売上高(前月比)", on_day(16, lag=2), 1, pct(0.2, 0.8))
    s.add("鉱工業製品価格(前月比)", on_day(19), 1, pct(0.2, 0.5))
    s.add("新築住宅価格指数(前月比)", on_day(20), 1, pct(0.0, 0.2))
    s.add("Ivey購買部協会指数", on_day(6), 2, idx(52.0, 3.0), at=(10, 0))
    s.add("平均時給(前年比)", on_nth(1, FRI), 1, pct(4.0, 0.4))
    s.add("S&Pグローバル製造業PMI", on_day(1), 1, idx(51.0, 1.5), at=(9, 30))
    s.add("住宅建設許可件数(前月比)", on_day(12, lag=2), 1, pct(0.0, 6.0))
    s.add("原材料価格指数(前月比)", on_day(19), 1, pct(0.0, 1.5))
    s.add("経常収支", quarterly(1, months=Q3_AFTER), 1, amount(-30, 15, "億カナダドル", 1))
    s.add("設備稼働率", quarterly(10, months=Q3_AFTER), 1, pct(79.0, 0.8))
    return s


def _australia() -> CountrySeries:
    s = CountrySeries(AUSTRALIA)
    s.add("RBA政策金利", meeting(1, TUE), 5, rate("4.35%"), at=(14, 30))
    s.add("RBA議事録", minutes_of(3, TUE, lag=0), 3)
    s.add("雇用者数変化", on_nth(3, THU), 4, amount(2.5, 2.0, "万人", 1))
    s.add("失業率", on_nth(3, THU), 4, pct(4.1, 0.1))
    s.add("小売売上高(前月比)", on_day(28), 3, pct(0.4, 0.4))
    s.add("貿易収支", on_nth(1, THU), 2, amount(55, 15, "億豪ドル"))
    s.add("住宅建設許可件数(前月比)", on_day(3, lag=2), 2, pct(0.0, 5.0))
    s.add("月次消費者物価指数(前年比)", on_nth(-1, WED), 3, pct(2.5, 0.4))
    s.add("四半期消費者物価指数(前期比)", quarterly(nth=(-1, WED), months=Q1_AFTER), 5,
          pct(0.8, 0.3))
    s.add("四半期消費者物価指数(前年比)", quarterly(nth=(-1, WED), months=Q1_AFTER), 5,
          pct(3.0, 0.3))
    s.add("四半期GDP(前期比)", quarterly(nth=(1, WED), months=Q3_AFTER), 4, pct(0.4, 0.3))
    s.add("四半期GDP(前年比)", quarterly(nth=(1, WED), months=Q3_AFTER), 3, pct(1.2, 0.4))
    s.add("ウエストパック消費者信頼感指数", on_nth(2, TUE, lag=0), 1, idx(92.0, 3.0),
          at=(10, 30))
    s.add("NAB企業景況感指数", on_nth(2, TUE), 1, idx(-2, 4, 0))
    s.add("製造業PMI(速報値)", on_day(22, lag=0), 2, idx(49.5, 1.0), at=(9, 0))
    s.add("サービス業PMI(速報値)", on_day(22, lag=0), 2, idx(51.0, 1.0), at=(9, 0))
    s.add("民間部門信用(前月比)", on_day(29), 1, pct(0.5, 0.1))
    s.add("製造業PMI(確報値)", on_day(1), 1, idx(49.5, 1.0), at=(9, 0))
    s.add("サービス業PMI(確報値)", on_day(3), 1, idx(51.0, 1.0), at=(9, 0))
    s.add("MI消費者インフレ期待", on_nth(2, THU, lag=0), 1, pct(4.0, 0.4), at=(11, 0))
    s.add("ANZ求人広告件数(前月比)", on_nth(1, MON), 1, pct(-1.0, 2.0))
    s.add("家計支出(前月比)", on_day(10, lag=2), 2, pct(0.3, 0.4))
    s.add("経常収支", quarterly(nth=(1, TUE), months=Q3_AFTER), 2,
          amount(-100, 40, "億豪ドル"))
    return s


def _new_zealand() -> CountrySeries:
    s = CountrySeries(NEW_ZEALAND)
    s.add("RBNZオフィシャル・キャッシュ・レート", meeting(4, WED), 5, rate("4.25%"),
          at=(14, 0))
    s.add("四半期消費者物価指数(前期比)", quarterly(16, months=Q1_AFTER), 4, pct(0.6, 0.3))
    s.add("四半期消費者物価指数(前年比)", quarterly(16, months=Q1_AFTER), 4, pct(2.2, 0.3))
    s.add("四半期GDP(前期比)", quarterly(nth=(3, THU), months=Q3_AFTER), 4, pct(0.2, 0.5))
    s.add("四半期失業率", quarterly(nth=(1, WED), months=Q2_AFTER), 4, pct(4.8, 0.2))
    s.add("四半期雇用者数変化(前期比)", quarterly(nth=(1, WED), months=Q2_AFTER), 3,
          pct(0.0, 0.4))
    s.add("四半期小売売上高(前期比)", quarterly(25, months=Q2_AFTER), 3, pct(0.0, 0.8))
    s.add("貿易収支", on_day(20), 2, amount(-800, 400, "百万NZドル"))
    s.add("住宅建設許可件数(前月比)", on_day(2, lag=2), 1, pct(0.0, 5.0))
    s.add("ANZ企業信頼感", on_day(28, lag=0), 2, idx(40.0, 8.0), at=(13, 0))
    s.add("BusinessNZ製造業PMI", on_day(14), 1, idx(46.0, 2.0), at=(10, 30))
    s.add("BusinessNZサービス業PMI", on_day(16), 1, idx(47.0, 2.0), at=(10, 30))
    s.add("電子カード小売売上高(前月比)", on_day(12), 1, pct(0.2, 0.8))
    s.add("食品価格指数(前月比)", on_day(13), 1, pct(0.3, 0.6))
    s.add("ANZ消費者信頼感", on_day(24, lag=0), 1, idx(95.0, 3.0), at=(13, 0))
    s.add("経常収支", quarterly(18, months=Q3_AFTER), 2, amount(-50, 20, "億NZドル", 1))
    s.add("GDT乳製品価格指数", Monthly(nth=(1, WED), label=month_label(0, "第1回")), 1,
          pct(0.5, 2.5), at=(2, 0))
    s.add("GDT乳製品価格指数", Monthly(nth=(3, WED), label=month_label(0, "第2回")), 1,
          pct(0.5, 2.5), at=(2, 0))
    return s


def _switzerland() -> CountrySeries:
    s = CountrySeries(SWITZERLAND)
    s.add("SNB政策金利", meeting(2, THU, months=(3, 6, 9, 12)), 5, rate("0.50%"), at=(9, 30))
    s.add("SNB総裁定例記者会見", meeting(2, THU, months=(3, 6, 9, 12)), 4, at=(10, 0))
    s.add("消費者物価指数(CPI)(前月比)", on_day(3), 3, pct(0.0, 0.2))
    s.add("消費者物価指数(CPI)(前年比)", on_day(3), 3, pct(0.7, 0.3))
    s.add("KOF景気先行指数", on_day(29, lag=0), 2, idx(100.0, 2.0), at=(9, 0))
    s.add("失業率", on_day(6), 1, pct(2.6, 0.1), at=(7, 45))
    s.add("小売売上高(前年比)", on_day(30), 1, pct(1.0, 1.5))
    s.add("貿易収支", on_day(18), 1, amount(45, 10, "億スイスフラン", 1))
    s.add("生産者輸入価格(前月比)", on_day(15), 1, pct(0.0, 0.4))
    s.add("SVME購買部協会景気指数", on_day(1), 2, idx(48.0, 2.0), at=(9, 30))
    s.add("GDP(前期比)", quarterly(2, months=Q3_AFTER), 2, pct(0.3, 0.2), at=(9, 0))
    s.add("外貨準備高", on_day(6), 1, amount(7200, 100, "億スイスフラン"), at=(9, 0))
    s.add("ZEW景況感調査", on_nth(3, WED, lag=0), 1, idx(-5.0, 8.0), at=(11, 0))
    s.add("生産者輸入価格(前年比)", on_day(15), 1, pct(-1.0, 0.6))
    return s


def _china() -> CountrySeries:
    s = CountrySeries(CHINA)
    s.add("製造業PMI", on_day(31, lag=0, weekend_ok=True), 4, idx(49.5, 0.6), at=(9, 30))
    s.add("非製造業PMI", on_day(31, lag=0, weekend_ok=True), 3, idx(50.3, 0.6), at=(9, 30))
    s.add("財新製造業PMI", on_day(1), 3, idx(50.5, 0.8), at=(9, 45))
    s.add("財新サービス業PMI", on_day(3), 2, idx(52.0, 0.8), at=(9, 45))
    s.add("消費者物価指数(CPI)(前年比)", on_day(9, weekend_ok=True), 3, pct(0.3, 0.4),
          at=(9, 30))
    s.add("生産者物価指数(PPI)(前年比)", on_day(9, weekend_ok=True), 2, pct(-2.5, 0.5),
          at=(9, 30))
    s.add("貿易収支(米ドル建て)", on_day(7, weekend_ok=True), 3, amount(950, 100, "億ドル"),
          at=(11, 0))
    s.add("輸出(前年比)", on_day(7, weekend_ok=True), 3, pct(7.0, 4.0), at=(11, 0))
    s.add("輸入(前年比)", on_day(7, weekend_ok=True), 2, pct(-2.0, 4.0), at=(11, 0))
    s.add("外貨準備高", on_day(7, weekend_ok=True), 1, amount(3.26, 0.03, "兆ドル", 3),
          at=(16, 0))
    s.add("鉱工業生産(前年比)", on_day(16), 3, pct(5.5, 0.6))
    s.add("小売売上高(前年比)", on_day(16), 3, pct(3.5, 1.0))
    s.add("都市部固定資産投資(年初来)(前年比)", on_day(16), 2, pct(3.4, 0.5))
    s.add("調査失業率", on_day(16), 1, pct(5.0, 0.1))
    s.add("四半期GDP(前年比)", quarterly(16, months=Q1_AFTER), 4, pct(4.9, 0.3))
    s.add("1年物ローンプライムレート", on_day(20, lag=0), 3, rate("3.10%"), at=(9, 15))
    s.add("5年物ローンプライムレート", on_day(20, lag=0), 2, rate("3.60%"), at=(9, 15))
    s.add("新規人民元建て融資", on_day(12), 2, amount(9000, 5000, "億元"))
    s.add("マネーサプライM2(前年比)", on_day(12), 1, pct(7.0, 0.3))
    s.add("社会融資総量", on_day(12), 1, amount(20000, 6000, "億元"))
    s.add("鉱工業企業利益(年初来)(前年比)", on_day(27), 1, pct(-2.0, 2.0), at=(9, 30))
    s.add("財新総合PMI", on_day(3), 1, idx(51.5, 0.8), at=(9, 45))
    s.add("70都市新築住宅価格(前年比)", on_day(16), 1, pct(-5.0, 0.5), at=(9, 30))
    return s


def _hong_kong() -> CountrySeries:
    s = CountrySeries(HONG_KONG)
    s.add("消費者物価指数(CPI)(前年比)", on_day(21), 1, pct(1.5, 0.3))
    s.add("小売売上高(金額)(前年比)", on_day(30, lag=2), 1, pct(-5.0, 4.0))
    s.add("貿易収支", on_day(26), 1, amount(-400, 80, "億香港ドル"))
    s.add("失業率(季調済)", on_day(18), 1, pct(3.0, 0.1))
    s.add("GDP(速報値)(前年比)", quarterly(30, months=Q1_AFTER), 1, pct(2.5, 0.5))
    s.add("外貨準備高", on_day(7), 1, amount(4200, 50, "億米ドル"))
    s.add("S&Pグローバル製造業PMI", on_day(3), 1, idx(50.0, 1.5), at=(8, 30))
    s.add("鉱工業生産(前年比)", quarterly(12, months=Q3_AFTER), 1, pct(1.0, 2.0))
    return s


def _singapore() -> CountrySeries:
    s = CountrySeries(SINGAPORE)
    s.add("消費者物価指数(CPI)(前年比)", on_day(23), 1, pct(1.8, 0.4))
    s.add("鉱工業生産(前年比)", on_day(26), 1, pct(4.0, 6.0))
    s.add("非石油地場輸出(前年比)", on_day(17), 1, pct(3.0, 8.0), at=(8, 30))
    s.add("小売売上高(前年比)", on_day(5, lag=2), 1, pct(1.0, 2.0))
    s.add("購買部協会景気指数(PMI)", on_day(2), 1, idx(50.5, 0.5), at=(21, 0))
    s.add("GDP(速報値)(前年比)", quarterly(2, months=Q1_AFTER), 2, pct(3.5, 0.8), at=(8, 0))
    s.add("GDP(確報値)(前年比)", quarterly(22, months=Q2_AFTER), 1, pct(3.5, 0.8), at=(8, 0))
    return s


def _south_africa() -> CountrySeries:
    s = CountrySeries(SOUTH_AFRICA)
    s.add("SARB政策金利", meeting(4, THU, months=(1, 3, 5, 7, 9, 11)), 3, rate("7.75%"),
          at=(15, 0))
    s.add("消費者物価指数(CPI)(前年比)", on_nth(3, WED), 2, pct(3.0, 0.5))
    s.add("消費者物価指数(CPI)(前月比)", on_nth(3, WED), 1, pct(0.2, 0.3))
    s.add("小売売上高(前年比)", on_nth(3, WED, lag=2), 1, pct(4.0, 2.0), at=(13, 0))
    s.add("製造業生産(前年比)", on_day(12, lag=2), 1, pct(0.0, 3.0), at=(13, 0))
    s.add("鉱業生産(前年比)", on_day(12, lag=2), 1, pct(-1.0, 4.0), at=(11, 30))
    s.add("貿易収支", on_day(30), 1, amount(150, 80, "億ランド"), at=(14, 0))
    s.add("生産者物価指数(PPI)(前年比)", on_day(26), 1, pct(1.0, 0.8), at=(11, 30))
    s.add("ABSA製造業PMI", on_day(1), 1, idx(48.0, 3.0), at=(11, 0))
    s.add("新車販売台数(前年比)", on_day(1), 1, pct(5.0, 6.0), at=(11, 0))
    s.add("金・外貨準備高", on_day(7), 1, amount(620, 10, "億ドル"), at=(13, 0))
    s.add("SACCI景況感指数", on_day(10), 1, idx(114.0, 2.0), at=(11, 30))
    s.add("GDP(前期比)", quarterly(nth=(1, TUE), months=Q3_AFTER), 2, pct(0.3, 0.4),
          at=(11, 30))
    s.add("四半期失業率", quarterly(12, months=Q2_AFTER), 1, pct(32.0, 0.5), at=(11, 30))
    return s


def _sweden() -> CountrySeries:
    s = CountrySeries(SWEDEN)
    s.add("リクスバンク政策金利", meeting(3, THU, months=(1, 3, 5, 6, 8, 9, 11, 12)), 3,
          rate("2.50%"), at=(9, 30))
    s.add("消費者物価指数(CPI)(前年比)", on_day(13), 2, pct(1.6, 0.3))
    s.add("消費者物価指数(CPIF)(前年比)", on_day(13), 2, pct(1.8, 0.3))
    s.add("失業率(季調済)", on_day(20), 1, pct(8.5, 0.3))
    s.add("小売売上高(前月比)", on_day(7), 1, pct(0.2, 0.8))
    s.add("鉱工業生産(前月比)", on_day(8, lag=2), 1, pct(0.0, 1.5))
    s.add("貿易収支", on_day(15), 1, amount(50, 30, "億スウェーデンクローナ"))
    s.add("製造業PMI", on_day(1), 1, idx(52.0, 2.0), at=(8, 30))
    s.add("GDP(速報値)(前期比)", quarterly(29, months=Q1_AFTER), 1, pct(0.3, 0.4))
    s.add("サービス業PMI", on_day(3), 1, idx(52.0, 2.0), at=(8, 30))
    s.add("家計消費(前月比)", on_day(10, lag=2), 1, pct(0.2, 0.6))
    s.add("消費者信頼感", on_day(27, lag=0), 1, idx(95.0, 2.0), at=(9, 0))
    return s


def _norway() -> CountrySeries:
    s = CountrySeries(NORWAY)
    s.add("ノルウェー中銀政策金利", meeting(3, THU, months=(1, 3, 5, 6, 8, 9, 11, 12)), 3,
          rate("4.50%"), at=(10, 0))
    s.add("消費者物価指数(CPI)(前年比)", on_day(10), 2, pct(2.8, 0.4))
    s.add("消費者物価指数(CPIコア)(前年比)", on_day(10), 2, pct(3.0, 0.3))
    s.add("登録失業率", on_day(3), 1, pct(2.0, 0.1), at=(10, 0))
    s.add("本土GDP(前月比)", on_day(19, lag=2), 1, pct(0.1, 0.4))
    s.add("貿易収支", on_day(15), 1, amount(600, 150, "億ノルウェークローネ"))
    s.add("製造業PMI", on_day(1), 1, idx(50.0, 2.0), at=(10, 0))
    s.add("小売売上高(前月比)", on_day(28), 1, pct(0.2, 1.0))
    s.add("鉱工業生産(前月比)", on_day(8, lag=2), 1, pct(0.0, 1.5))
    s.add("四半期本土GDP(前期比)", quarterly(nth=(2, THU), months=Q2_AFTER), 1,
          pct(0.3, 0.4))
    return s


def all_series() -> list[Series]:
    builders = (_canada, _switzerland, _euro, _france, _uk, _germany, _hong_kong, _japan,
                _new_zealand, _south_africa, _us, _sweden, _australia, _norway, _singapore,
                _china)
    return [series for build in builders for series in build().entries]


@dataclass(frozen=True)
class Speaker:
    """A central banker or minister whose talks fill the calendar on busy weekdays."""

    country: Country
    role: str
    importance: int


SPEAKERS = (
    Speaker(US, "FRB副議長発言", 3), Speaker(US, "FRB副議長(銀行監督担当)発言", 2),
    Speaker(US, "NY連銀総裁発言", 3), Speaker(US, "アトランタ連銀総裁発言", 2),
    Speaker(US, "シカゴ連銀総裁発言", 2), Speaker(US, "サンフランシスコ連銀総裁発言", 2),
    Speaker(US, "クリーブランド連銀総裁発言", 2), Speaker(US, "リッチモンド連銀総裁発言", 2),
    Speaker(US, "ダラス連銀総裁発言", 2), Speaker(US, "ミネアポリス連銀総裁発言", 2),
    Speaker(US, "ボストン連銀総裁発言", 2), Speaker(US, "フィラデルフィア連銀総裁発言", 2),
    Speaker(US, "カンザスシティ連銀総裁発言", 2), Speaker(US, "セントルイス連銀総裁発言", 2),
    Speaker(US, "財務長官発言", 3),
    Speaker(EURO, "ECB総裁発言", 4), Speaker(EURO, "ECB副総裁発言", 2),
    Speaker(EURO, "ECBチーフエコノミスト発言", 2), Speaker(EURO, "ECB専務理事発言", 2),
    Speaker(EURO, "ユーロ圏財務相会合", 2), Speaker(GERMANY, "独連銀総裁発言", 2),
    Speaker(FRANCE, "仏中銀総裁発言", 2),
    Speaker(UK, "BOE総裁発言", 4), Speaker(UK, "BOE副総裁発言", 2),
    Speaker(UK, "BOEチーフエコノミスト発言", 2), Speaker(UK, "BOE金融政策委員発言", 1),
    Speaker(JAPAN, "日銀総裁発言", 4), Speaker(JAPAN, "日銀副総裁発言", 3),
    Speaker(JAPAN, "日銀審議委員講演", 2), Speaker(JAPAN, "財務相発言", 3),
    Speaker(JAPAN, "財務官発言", 3), Speaker(JAPAN, "官房長官定例記者会見", 1),
    Speaker(CANADA, "BOC総裁発言", 3), Speaker(CANADA, "BOC上級副総裁発言", 2),
    Speaker(AUSTRALIA, "RBA総裁発言", 3), Speaker(AUSTRALIA, "RBA副総裁発言", 2),
    Speaker(NEW_ZEALAND, "RBNZ総裁発言", 3), Speaker(SWITZERLAND, "SNB総裁発言", 3),
    Speaker(SWITZERLAND, "SNB副総裁発言", 2), Speaker(SWEDEN, "リクスバンク総裁発言", 1),
    Speaker(NORWAY, "ノルウェー中銀総裁発言", 1), Speaker(SOUTH_AFRICA, "SARB総裁発言", 1),
    Speaker(CHINA, "中国人民銀行総裁発言", 2), Speaker(HONG_KONG, "HKMA総裁発言", 1),
    Speaker(SINGAPORE, "MAS専務理事発言", 1),
)
