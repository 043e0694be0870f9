#!/usr/bin/env bash
# Makes the movie fixtures of the renderer's tests with ffmpeg (libvpx,
# libtheora, libvorbis). Run from this folder; the files are small and
# committed, so this is only needed to change them.
set -euo pipefail
FF="ffmpeg -hide_banner -loglevel error -y"
# Four vertical bars, red, green, blue and white, 16 x 32 each, with a small
# moving pattern in the top-left 8 x 8 pixels so that every frame differs
# (Theora writes no packet for a repeated frame).
BARS="color=red:s=16x32:r=25,format=yuv420p[r];color=lime:s=16x32:r=25[g];color=blue:s=16x32:r=25[b];color=white:s=16x32:r=25[w];[r][g][b][w]hstack=4[bars];testsrc2=s=8x8:r=25[t];[bars][t]overlay=0:0"
GREY="color=gray:s=64x32:r=25[g];testsrc2=s=8x8:r=25[t];[g][t]overlay=0:0"
GREY_SMALL="color=gray:s=32x16:r=25[g];testsrc2=s=8x8:r=25[t];[g][t]overlay=0:0"

# VP8, 64 x 32, 5 frames at 25 fps.
$FF -f lavfi -i "$BARS" -frames:v 5 -c:v libvpx -b:v 200k -auto-alt-ref 0 bars_vp8.webm
# VP9 with yuva420p: the alpha travels as BlockAdditional 1 (AlphaMode 1);
# the left half is opaque, the right half transparent.
$FF -f lavfi -i "$BARS" -frames:v 5 \
    -vf "format=yuva420p,geq=lum='p(X,Y)':cb='p(X,Y)':cr='p(X,Y)':a='if(lt(X,32),255,0)'" \
    -c:v libvpx-vp9 -b:v 200k -pix_fmt yuva420p bars_vp9_alpha.webm
# VP8, 1000 x 500 (texture edges), 3 frames.
$FF -f lavfi -i "testsrc2=s=1000x500:r=25" -frames:v 3 -c:v libvpx -crf 40 -b:v 100k -auto-alt-ref 0 big_vp8.webm
# A movie whose alpha companion has another size.
$FF -f lavfi -i "$BARS" -frames:v 3 -c:v libvpx -b:v 200k -auto-alt-ref 0 sized_vp8.webm
$FF -f lavfi -i "$GREY_SMALL" -frames:v 3 -c:v libvpx -b:v 200k -auto-alt-ref 0 sized_vp8_alpha.webm
# Theora with a Vorbis track whose stream comes first, 5 frames.
$FF -f lavfi -i "$BARS" -f lavfi -i "sine=frequency=440:sample_rate=22050" -map 1:a -map 0:v \
    -frames:v 5 -t 0.2 -c:v libtheora -q:v 8 -g 1 -c:a libvorbis -ac 1 theora_vorbis.ogv
# Theora with a grey alpha companion of the same size.
$FF -f lavfi -i "$BARS" -frames:v 5 -c:v libtheora -q:v 8 -g 1 grey_theora.ogv
$FF -f lavfi -i "$GREY" -frames:v 5 -c:v libtheora -q:v 8 -g 1 grey_theora_alpha.ogv
# Theora whose alpha companion has another size.
$FF -f lavfi -i "$BARS" -frames:v 3 -c:v libtheora -q:v 8 -g 1 sized_theora.ogv
$FF -f lavfi -i "$GREY_SMALL" -frames:v 3 -c:v libtheora -q:v 8 -g 1 sized_theora_alpha.ogv
# Theora whose 56 x 24 picture sits in a 64 x 32 frame (the frame is padded
# to whole 16 x 16 blocks).
$FF -f lavfi -i "$BARS" -frames:v 3 -vf crop=56:24:0:0 -c:v libtheora -q:v 8 -g 1 cropped_theora.ogv
# An Ogg file without a Theora stream (served as a broken alpha companion).
$FF -f lavfi -i "sine=frequency=440:sample_rate=22050" -t 0.1 -c:a libvorbis -ac 1 vorbis_only.ogg
