"""The updater's files below "prims/": "version.dat", the list "cfiles.dat" and the files it
names. List lines are name//subfolder//"YYYY/MM/DD HH:MM" (local time), CR LF, Shift-JIS;
every listed file is served as prims/<name>, whatever its subfolder. The programs are listed
but not generated: only a signed build can pass the updater's check, so they come from a data
folder (--data) or not at all."""
from __future__ import annotations

import datetime as dt
import io
import wave
from dataclasses import dataclass

DEFAULT_VERSION = 3100


@dataclass(frozen=True)
class ProgramFile:
    name: str
    subfolder: str  # below the program folder, "\" between levels
    stamp: dt.datetime  # local time of the file's last change
    body: bytes | None  # None: served only from a data folder

    def list_line(self) -> str:
        return f"{self.name}//{self.subfolder}//{self.stamp:%Y/%m/%d %H:%M}\r\n"


def sample_pdf(title: str) -> bytes:
    """A one-page PDF with a line of text, offsets computed so that readers accept it."""
    stream = f"BT /F1 18 Tf 72 760 Td ({title}) Tj ET".encode("ascii")
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
        b"/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    return bytes(out)


def silent_wav(seconds: float = 0.2, rate: int = 8000) -> bytes:
    """A short mono 8-bit WAV file of silence."""
    out = io.BytesIO()
    with wave.open(out, "wb") as wav:
        wav.setnchannels(1)
        wav.setsampwidth(1)
        wav.setframerate(rate)
        wav.writeframes(b"\x80" * int(seconds * rate))
    return out.getvalue()


def _text(lines: list[str]) -> bytes:
    return "".join(line + "\r\n" for line in lines).encode("cp932")


def program_files(today: dt.date) -> list[ProgramFile]:
    def at(days_back: int, hour: int, minute: int) -> dt.datetime:
        day = today - dt.timedelta(days=days_back)
        return dt.datetime(day.year, day.month, day.day, hour, minute)

    return [
        ProgramFile("Ticklark.exe", "", at(3, 17, 0), None),
        ProgramFile("tklupdater.exe", "system", at(3, 17, 0), None),
        ProgramFile("0.wav", "sound\\default", at(10, 11, 45), silent_wav()),
        ProgramFile("manual.pdf", "", at(40, 10, 0),
                    sample_pdf("Ticklark user manual (sample)")),
        ProgramFile("update_info.txt", "doc", at(1, 18, 30), _text([
            "ティックラーク 更新情報",
            "",
            "・指標カレンダーの表示を高速化しました。",
            "・シグナル着信音が鳴らないことがある問題を修正しました。",
        ])),
        ProgramFile("changelog.txt", "doc\\history", at(2, 9, 15), _text([
            "ティックラーク 変更履歴",
            "",
            "Ver.3.1  シグナル配信に対応",
            "Ver.3.0  アラート音の設定画面を追加",
            "Ver.2.5  ニュース動画の再生に対応",
        ])),
    ]


def file_list(files: list[ProgramFile]) -> bytes:
    return "".join(f.list_line() for f in files).encode("cp932")
