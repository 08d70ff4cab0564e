"""News "zrnnews.dat" and notices "zrninfo.dat" (both EUC-JP on the wire).

A header line, then one item per line: id, title, HTML body, category, time (seconds since
1970), each followed by "<<>>". Items are newest first. Ids are the item's minute since 1970,
so an item keeps its id when the server is restarted.
"""
from __future__ import annotations

import datetime as dt
import random
from dataclasses import dataclass

from timeutil import local, local_instant

SEPARATOR = "<<>>"
VIDEO_MARKER = "XCF"
VIDEO_EMBED_PREFIX = "https://www.youtube.com/embed/"
NEWS_ITEMS = 12
NEWS_DAYS = 3
NEWS_SLOTS = ((7, 40), (9, 5), (10, 20), (11, 35), (13, 10), (14, 45), (15, 50), (17, 5),
              (19, 25), (21, 40), (23, 15))


@dataclass(frozen=True)
class Item:
    ts: int
    title: str
    body: str
    category: str

    @property
    def id(self) -> int:
        return self.ts // 60

    def line(self) -> str:
        fields = (str(self.id), self.title, self.body, self.category, str(self.ts))
        return "".join(field + SEPARATOR for field in fields) + "\n"


@dataclass(frozen=True)
class Market:
    """Levels that the news texts quote, drawn once per day."""

    usdjpy: float
    eurusd: float
    gbpjpy: float
    nikkei: int
    us10y: float

    @staticmethod
    def of_day(day: dt.date) -> "Market":
        rng = random.Random(f"market|{day.isoformat()}")
        return Market(usdjpy=round(rng.uniform(146, 158), 2),
                      eurusd=round(rng.uniform(1.03, 1.12), 4),
                      gbpjpy=round(rng.uniform(186, 200), 2),
                      nikkei=rng.randrange(37000, 42000, 10),
                      us10y=round(rng.uniform(3.9, 4.7), 3))


def _yen_band(level: float) -> str:
    part = ("前半", "半ば", "後半")[min(2, int((level % 1) * 3))]
    return f"{int(level)}円台{part}"


# (category, title, body); the body is one line of HTML. No "<<>>" and no line breaks.
NEWS_TEMPLATES = (
    ("為替", "ドル円、{band}で小動き　米長期金利の動向を注視",
     "<p>東京外国為替市場でドル円は<b>{usdjpy:.2f}円</b>付近で推移している。"
     "米10年債利回りが{us10y:.2f}%前後で落ち着いていることから、方向感に乏しい展開となっている。</p>"
     "<p>市場関係者からは「今週の米指標を見極めたいとの雰囲気が強い」との声が聞かれた。</p>"),
    ("為替", "ユーロドル{eurusd:.4f}付近、ECB高官発言で一時上昇",
     "<p>ユーロドルは欧州勢の参入後に買いが先行し、一時<b>{eurusd:.4f}ドル</b>まで上昇した。"
     "ECB高官が追加利下げに慎重な姿勢を示したことが手掛かりとなった。</p>"),
    ("指標", "米週間新規失業保険申請件数は予想を下回る",
     "<p>米労働省が発表した週間新規失業保険申請件数は市場予想を下回り、労働市場の底堅さが改めて確認された。"
     "発表後、ドル円は{usdjpy:.2f}円近辺まで小幅に上昇した。</p>"),
    ("株式", "日経平均は続伸、{nikkei:,}円で取引終了",
     "<p>東京株式市場で日経平均株価は続伸し、<b>{nikkei:,}円</b>で取引を終えた。"
     "半導体関連株への買いが相場を押し上げた一方、円高進行を嫌気して輸出株の一部は軟調だった。</p>"),
    ("金利", "米10年債利回り{us10y:.2f}%、入札結果を受けて上昇",
     "<p>米国債市場では10年債入札がやや低調な結果となり、利回りは{us10y:.3f}%まで上昇した。"
     "<br>金利上昇を受けてドルは主要通貨に対して全面高となった。</p>"),
    ("要人発言", "日銀総裁「基調的な物価上昇率は徐々に高まっている」",
     "<p>日銀総裁は都内で講演し、基調的な物価上昇率は2%に向けて徐々に高まっているとの認識を示した。"
     "追加利上げの時期については「データ次第」と述べるにとどめた。</p>"),
    ("為替", "ポンド円{gbpjpy:.2f}円、英CPI発表を控えて様子見",
     "<p>ポンド円は<b>{gbpjpy:.2f}円</b>を挟んだもみ合い。"
     "明日の英消費者物価指数の発表を控えてポジション調整の動きが中心となっている。</p>"),
    ("要人発言", "NY連銀総裁「政策金利は適切な水準にある」",
     "<p>NY連銀総裁は講演で、現在の政策金利は景気を抑制しすぎない適切な水準にあるとの見方を示した。"
     "今後の利下げペースについては慎重に判断するとした。</p>"),
    ("指標", "豪雇用統計、失業率は横ばい　豪ドルの反応は限定的",
     "<p>豪統計局が発表した雇用統計で失業率は前月から横ばいとなった。"
     "雇用者数の伸びは市場予想をやや下回ったものの、豪ドル円の反応は限定的だった。</p>"),
    ("コモディティ", "NY原油先物は反落、在庫増加を嫌気",
     "<p>NY原油先物相場は反落した。米エネルギー情報局の週間統計で原油在庫が予想外に増加したことが売り材料となった。"
     "資源国通貨のカナダドルは対円で小幅安。</p>"),
    ("為替", "円相場、介入警戒感から上値の重い展開",
     "<p>ドル円は{band}まで上昇したところで伸び悩んだ。"
     "財務官が為替市場の動向を「緊張感を持って注視している」と発言し、介入への警戒感が意識された。</p>"),
    ("指標", "中国製造業PMIは節目の50を下回る",
     "<p>中国国家統計局が発表した製造業購買担当者景気指数(PMI)は景気判断の節目となる50を下回った。"
     "<br>内需の弱さが続いており、追加の景気対策への期待が高まっている。</p>"),
    ("株式", "NYダウは小幅反発、ハイテク株は高安まちまち",
     "<p>米株式市場でダウ工業株30種平均は小幅に反発した。"
     "S&amp;P500種株価指数は横ばい圏、ナスダック総合指数は小幅安で取引を終えた。</p>"),
    ("為替", "ユーロ円、独IFO景況感指数の改善を受けて強含み",
     "<p>独IFO経済研究所が発表した企業景況感指数が市場予想を上回り、ユーロは対円で買われた。"
     "欧州の景気底入れ期待がユーロの下支えとなっている。</p>"),
)


def news_items(today: dt.date, start: float) -> list[Item]:
    """The newest news up to start, and one video item on the morning of the day before."""
    candidates = []
    for back in range(NEWS_DAYS, -1, -1):
        day = today - dt.timedelta(days=back)
        rng = random.Random(f"news|{day.isoformat()}")
        market = Market.of_day(day)
        templates = rng.sample(NEWS_TEMPLATES, len(NEWS_SLOTS))
        for (hour, minute), (category, title, body) in zip(NEWS_SLOTS, templates):
            ts = local_instant(dt.datetime(day.year, day.month, day.day, hour, minute))
            if ts < start:
                values = dict(usdjpy=market.usdjpy, eurusd=market.eurusd,
                              gbpjpy=market.gbpjpy, nikkei=market.nikkei, us10y=market.us10y,
                              band=_yen_band(market.usdjpy))
                candidates.append(Item(ts, title.format(**values), body.format(**values),
                                       category))
    candidates.sort(key=lambda item: item.ts, reverse=True)
    items = candidates[:NEWS_ITEMS - 1] + [video_item(today - dt.timedelta(days=1))]
    return sorted(items, key=lambda item: item.ts, reverse=True)


def video_id(day: dt.date) -> str:
    alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-"
    rng = random.Random(f"video|{day.isoformat()}")
    return "".join(rng.choice(alphabet) for _ in range(11))


def video_item(day: dt.date) -> Item:
    # The gadget takes the embed address from "src=" up to the next space, so the address is
    # written unquoted and followed by a space.
    ts = local_instant(dt.datetime(day.year, day.month, day.day, 7, 30))
    body = (f"<p>{day.month}月{day.day}日の為替相場見通しを動画で解説します。"
            "今週は米消費者物価指数と日銀金融政策決定会合に注目です。</p>"
            f"<iframe width=\"220\" height=\"124\" src={VIDEO_EMBED_PREFIX}{video_id(day)} "
            "frameborder=\"0\" allowfullscreen></iframe>" + VIDEO_MARKER)
    return Item(ts, "【動画】今週の為替相場見通し　注目イベントを解説", body, "動画")


def notice_items(today: dt.date) -> list[Item]:
    """Service notices; the newest has a first line far longer than a balloon shows."""
    def at(days_back: int, hour: int, minute: int = 0) -> int:
        day = today - dt.timedelta(days=days_back)
        return local_instant(dt.datetime(day.year, day.month, day.day, hour, minute))

    maintenance = today + dt.timedelta(days=3)
    return [
        Item(at(1, 17), "【重要】データ配信サーバーのメンテナンスについて",
             "平素よりティックラークをご利用いただき誠にありがとうございます。"
             "下記の日程でデータ配信サーバーのメンテナンスを実施いたします。"
             f"<br>日時：{maintenance.year}年{maintenance.month}月{maintenance.day}日(深夜)"
             "２時００分から５時００分まで<br>メンテナンス中は指標データ、ニュース、シグナルの配信が"
             "一時的に停止いたします。ご迷惑をおかけいたしますが、ご理解のほどよろしくお願いいたします。",
             "お知らせ"),
        Item(at(5, 11, 30), "シグナル配信に新しい配信者が加わりました",
             "シグナル配信サービスに新しい配信者「スキャル道場」が加わりました。"
             "<br>シグナル画面からご確認ください。", "お知らせ"),
        Item(at(12, 10), "年末年始の指標データ配信について",
             "年末年始期間中も指標データの配信は通常どおり行います。"
             "<br>ただし各国の祝日により発表予定が変更される場合がございます。", "お知らせ"),
        Item(at(20, 15), "ティックラーク Ver.3.1 公開のお知らせ",
             "ティックラークの最新版(バージョン3.1)を公開しました。"
             "<br>アラート音の設定画面を改善し、シグナル配信に対応しました。"
             "<br>タスクトレイのメニュー「更新チェック」から更新できます。", "お知らせ"),
    ]


def render(header: str, items: list[Item]) -> bytes:
    text = header + "\n" + "".join(item.line() for item in items)
    return text.encode("euc_jp")


def news_header(now: float, count: int) -> str:
    return f"ティックラーク ニュース 更新日時 {local(now):%Y/%m/%d %H:%M} 件数 {count}"


def notice_header(now: float, count: int) -> str:
    return f"ティックラーク お知らせ 更新日時 {local(now):%Y/%m/%d %H:%M} 件数 {count}"
