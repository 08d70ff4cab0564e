#!/usr/bin/env bash
# Generates the default sounds: Japanese spoken lead times (MP3) and the short
# chimes and notification tones (WAV), all mono 22050 Hz.
# Usage: make_sounds.sh OUTPUT_DIR
set -euo pipefail

out=${1:?usage: make_sounds.sh OUTPUT_DIR}

"$(dirname "$0")/../../scripts/ensure-packages.sh" espeak-ng sox lame

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=22050
# -R seeds sox's dither the same way every run, so regenerating gives identical files.
sx=(sox -R -V1)
fmt=(-r "$rate" -c 1 -b 16 -e signed-integer)

# espeak-ng's Japanese voice has no kanji dictionary (it reads kanji as
# "Chinese letter"), so every phrase is written in kana. The long vowel mark
# gives a proper long "o" in ひょう, which it otherwise reads as "o-u".
speak() { # text wav
    espeak-ng -v ja -s 150 -p 45 -w "$work/raw.wav" "$1"
    # Trim espeak's leading and trailing silence, keep a short tail so
    # players that cut the last buffer do not clip the final syllable.
    "${sx[@]}" "$work/raw.wav" "${fmt[@]}" "$2" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
        pad 0.05 0.15 gain -n -1
}

# One bell-like note: fundamental plus two softer overtones with an
# exponential decay, which reads as a chime rather than a beep.
bell() { # freq seconds wav
    local f=$1 d=$2
    "${sx[@]}" -n -r "$rate" -c 3 -b 16 "$work/b3.wav" \
        synth "$d" sine "$f" sine "$(awk "BEGIN{print $f*2}")" sine "$(awk "BEGIN{print $f*3.01}")"
    "${sx[@]}" "$work/b3.wav" "${fmt[@]}" "$3" \
        remix 1v0.6,2v0.25,3v0.08 fade q 0.004 fade l 0 "$d" "$d"
}

# A plain short pip with a click-free envelope, for alarm and signal tones.
pip() { # wave freq seconds wav
    "${sx[@]}" -n "${fmt[@]}" "$4" synth "$3" "$1" "$2" fade h 0.005 "$3" 0.02
}

# Lays the given notes at their start times into one file, then normalises.
# Arguments: wav then pairs of "start file".
place() {
    local target=$1; shift
    local inputs=()
    while [ $# -gt 0 ]; do
        "${sx[@]}" "$2" "$work/at$#.wav" pad "$1" 0
        inputs+=("$work/at$#.wav")
        shift 2
    done
    if [ ${#inputs[@]} -eq 1 ]; then
        "${sx[@]}" "${inputs[0]}" "${fmt[@]}" "$target" gain -n -1
    else
        "${sx[@]}" -m "${inputs[@]}" "${fmt[@]}" "$target" gain -n -1
    fi
}

# Concatenates WAV pieces (all in the same format) and normalises.
join() { # target pieces...
    local target=$1; shift
    "${sx[@]}" "$@" "${fmt[@]}" "$target" gain -n -1
}

to_mp3() { # wav mp3
    # CBR keeps the duration that old Windows players report exact.
    lame --quiet --cbr -b 48 -m m --resample 22.05 --noreplaygain -q 2 "$1" "$2"
}

# --- Spoken lead times ---------------------------------------------------
declare -A lead=(
    [1]="いっぷん"   [2]="にふん"     [3]="さんぷん"   [4]="よんぷん"
    [5]="ごふん"     [6]="ろっぷん"   [7]="ななふん"   [8]="はっぷん"
    [9]="きゅうふん" [10]="じゅっぷん"
    [20]="にじゅっぷん" [30]="さんじゅっぷん" [40]="よんじゅっぷん" [50]="ごじゅっぷん"
    [60]="いちじかん" [90]="いちじかん さんじゅっぷん" [120]="にじかん"
)
for minutes in 1 2 3 4 5 6 7 8 9 10 20 30 40 50 60 90 120; do
    speak "しひょーはっぴょー、${lead[$minutes]}まえです" "$work/lead.wav"
    to_mp3 "$work/lead.wav" "$out/$minutes.mp3"
    # The simple system sound call plays only WAV files: the option that switches to it
    # points the lead-time slots at these.
    cp "$work/lead.wav" "$out/$minutes.wav"
done

# --- Announcement chime: a rising three-note "ding-dong-ding" -----------
bell 523.25 1.0 "$work/c5.wav"
bell 659.25 1.0 "$work/e5.wav"
bell 783.99 1.1 "$work/g5.wav"
place "$out/aprev.wav" 0 "$work/c5.wav" 0.2 "$work/e5.wav" 0.4 "$work/g5.wav"

# --- Just before the release: two soft high pips, then the voice --------
bell 1046.5 0.25 "$work/hi.wav"
"${sx[@]}" -n "${fmt[@]}" "$work/gap.wav" trim 0 0.1
speak "まもなく、しひょーはっぴょーです" "$work/soon.wav"
join "$out/0.wav" "$work/hi.wav" "$work/hi.wav" "$work/gap.wav" "$work/soon.wav"

# --- At the release: an alarm-like alternating tone, then the voice -----
for i in 1 2 3; do
    pip triangle 988 0.12 "$work/al_hi$i.wav"
    pip triangle 784 0.12 "$work/al_lo$i.wav"
done
speak "しひょーはっぴょー、じこくです" "$work/now.wav"
join "$out/aalert.wav" \
    "$work/al_hi1.wav" "$work/al_lo1.wav" "$work/al_hi2.wav" "$work/al_lo2.wav" \
    "$work/al_hi3.wav" "$work/al_lo3.wav" "$work/gap.wav" "$work/gap.wav" "$work/now.wav"

# --- News: a soft, low two-note rise ------------------------------------
bell 587.33 0.45 "$work/n1.wav"
bell 880.00 0.45 "$work/n2.wav"
place "$out/anews.wav" 0 "$work/n1.wav" 0.15 "$work/n2.wav"

# --- Notice: a falling two-note "pong", higher than news so they differ --
bell 1318.5 0.3 "$work/i1.wav"
bell 987.77 0.45 "$work/i2.wav"
place "$out/ainfo.wav" 0 "$work/i1.wav" 0.12 "$work/i2.wav"

# --- Trade signal: a quick rising run, repeated, to catch the eye -------
notes=(1046.5 1318.5 1568.0 2093.0)
args=()
t=0
for round in 0 1; do
    for f in "${notes[@]}"; do
        n=$work/s_${round}_${f}.wav
        pip square "$f" 0.07 "$work/sq.wav"
        # Square waves are harsh at full level; tame them before mixing.
        "${sx[@]}" "$work/sq.wav" "$n" lowpass 4000 vol 0.5
        args+=("$t" "$n")
        t=$(awk "BEGIN{print $t+0.08}")
    done
    t=$(awk "BEGIN{print $t+0.12}")
done
place "$work/signal.wav" "${args[@]}"
# Dense square pips sound far louder than the chimes at the same peak level;
# pull them down so the signal is urgent without being painful.
"${sx[@]}" "$work/signal.wav" "${fmt[@]}" "$out/asignal.wav" gain -n -6

echo "Sounds written to $out"
