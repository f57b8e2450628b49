"""Character pictures: 7 bodies, 21 hair styles and 3 accessories, each a
400 x 600 frame. The game draws the layers on top of each other at one
centre (accessory 1 / 2 behind the body; body; accessory 0; hair), so every
layer keeps to the common skeleton below.

Skeleton (frame pixels): head centre (200, 170); face from x 125 to 275,
forehead top about y 85, chin at y 252; ears at (124, 186) and (276, 186);
eyebrows at y 146, eyes at y 182 (x 168 and 232); neck x 182..218 from y 235
to 275; shoulders at y 290, the torso widening from x 88..312 to 46..354 at
the bottom (a child's shoulders are narrower, a workman's broader, but every
torso keeps the arms where the armband and the happi sit). Hair keeps its
fringe above y 142. Each character is drawn for their trade and their age
(see STYLE.md)."""

import math

from svgkit import *  # noqa: F401,F403
from widgets import *  # noqa: F401,F403

FW, FH = 400, 600
LINE = 4.5

FACE = "M125,160 C125,218 166,250 200,252 C234,250 275,218 275,160 C275,108 242,84 200,84 C158,84 125,108 125,160 Z"

SKIN_LIGHT = "#ffe3cc"
SKIN = "#f8d2b0"
SKIN_TAN = "#e6b289"


# ---- bodies ---------------------------------------------------------------------

EYE_Y = 184           # eye centres at (168, EYE_Y) and (232, EYE_Y): the glasses sit there
EYES = (168, 232)
IRIS = ("#5a3b2e", "#2b1d1a")
LIP = "#c95a5a"


def head(d, skin, look):
    """Neck, ears and face with the features of one character. `look` names
    its eyes, brows, mouth and extras (see LOOKS): every character has its
    own, so that a player knows who speaks before reading the name. A look
    may also give the face's outline (`face`) and the neck's left edge and
    width (`neck`): a child's face is rounder and its neck thinner."""
    shade = darken(skin, 0.12)
    # neck with the chin's shadow
    nx, nw = look.get("neck", (181, 38))
    d.add(rect(nx, 228, nw, 52, 6, skin, INK, LINE))
    d.add(path("M%d,244 Q200,262 %d,244 L%d,236 L%d,236 Z" % (nx, nx + nw, nx + nw, nx), shade))
    # ears
    for x in (124, 276):
        d.add(ellipse(x, 188, 11, 17, skin, INK, LINE))
        d.add(ellipse(x, 190, 5, 9, shade))
    face = d.linear([(0, lighten(skin, 0.25)), (0.6, skin), (1, shade)], 0, 0, 1, 1)
    d.add(path(look.get("face", FACE), face, INK, LINE))
    for extra in look.get("under", ()):
        extra(d, skin)
    look["brows"](d, look["brow_colour"])
    look["eyes"](d, skin)
    # nose and blush
    d.add(path(look.get("nose", "M201,200 q3,6 -2,8"), "none", darken(skin, 0.3), 2.5))
    blush = look.get("blush", 0.35)
    d.add(ellipse(152, 212, 15, 8, "#ff8fa3", extra='opacity="%g"' % blush))
    d.add(ellipse(248, 212, 15, 8, "#ff8fa3", extra='opacity="%g"' % blush))
    look["mouth"](d, skin)
    for extra in look.get("over", ()):
        extra(d, skin)


def iris(d, x, y, rx, ry, glint=4.0):
    d.add(ellipse(x, y, rx, ry, d.linear([(0, IRIS[0]), (1, IRIS[1])])))
    d.add(ellipse(x, y + ry * 0.45, rx * 0.6, ry * 0.42, "#8a5a3b", extra='opacity="0.7"'))
    d.add(circle(x - rx * 0.38, y - ry * 0.45, glint, WHITE))
    d.add(circle(x + rx * 0.38, y + ry * 0.45, glint * 0.5, WHITE, extra='opacity="0.8"'))


def lidded(d, x, lid, iris_draw):
    """An iris seen below a lid line: `lid` is the lid's path from the inner
    corner to the outer one; the iris is clipped to what lies below it."""
    clip = d.clip('<path d="%s L%s,240 L%s,240 Z"/>' % (lid, f(x + 30), f(x - 30)))
    d.add('<g clip-path="%s">' % clip)
    iris_draw()
    d.add("</g>")
    d.add(path(lid, "none", INK, 4.5))


# -- eyes, one kind per character --

def eyes_almond(d, skin):
    """The secretary: bright almond eyes with a flick of lashes."""
    for x, out in ((168, -1), (232, 1)):
        iris(d, x, EYE_Y + 1, 10.5, 13.5)
        d.add(path("M%s,%s Q%s,%s %s,%s l%s,-6" % (f(x - out * 14), f(EYE_Y - 8), f(x), f(EYE_Y - 20),
                                                  f(x + out * 14), f(EYE_Y - 10), f(out * 6)), "none", INK, 4.5))


def eyes_round(d, skin):
    """The greengrocer: small round beady eyes under high brows."""
    for x in EYES:
        d.add(circle(x, EYE_Y + 2, 9, d.linear([(0, IRIS[0]), (1, IRIS[1])])))
        d.add(circle(x - 3, EYE_Y - 1, 3.2, WHITE))
        d.add(path("M%s,%s Q%s,%s %s,%s" % (f(x - 11), f(EYE_Y - 8), f(x), f(EYE_Y - 15), f(x + 11),
                                          f(EYE_Y - 8)), "none", INK, 3))


def eyes_sparkle(d, skin):
    """The boy: big round eyes full of light."""
    for x in EYES:
        d.add(circle(x, EYE_Y + 1, 13, d.linear([(0, "#4a3326"), (1, "#1f1512")])))
        d.add(circle(x, EYE_Y + 5, 7, "#7a5238", extra='opacity="0.75"'))
        d.add(circle(x - 5, EYE_Y - 5, 5, WHITE))
        d.add(circle(x + 5, EYE_Y + 6, 2.5, WHITE))
        d.add(circle(x + 6, EYE_Y - 6, 1.6, WHITE))


def eyes_tall(d, skin):
    """The student reporter: tall wide-open eyes with long lashes."""
    for x, out in ((168, -1), (232, 1)):
        iris(d, x, EYE_Y, 11, 16.5, 4.5)
        top = EYE_Y - 18
        d.add(path("M%s,%s Q%s,%s %s,%s" % (f(x - out * 14), f(top + 6), f(x), f(top - 6), f(x + out * 15),
                                          f(top + 4)), "none", INK, 4.5))
        for k in (0, 1):
            d.add(path("M%s,%s l%s,%s" % (f(x + out * (13 - 5 * k)), f(top + 3 - 3 * k), f(out * 7), f(-5 + k)),
                       "none", INK, 3))
        d.add(path("M%s,%s q%s,4 %s,2" % (f(x - 8), f(EYE_Y + 20), f(8), f(16)), "none", INK, 2,
                   'opacity="0.6"'))


def eyes_narrow(d, skin):
    """The bank clerk: calm, half-closed eyes under heavy lids."""
    for x in EYES:
        lid = "M%s,%s Q%s,%s %s,%s" % (f(x - 15), f(EYE_Y), f(x), f(EYE_Y - 6), f(x + 15), f(EYE_Y))
        lidded(d, x, lid, lambda x=x: iris(d, x, EYE_Y + 4, 9, 9, 2.5))
        d.add(path("M%s,%s q%s,5 %s,0" % (f(x - 10), f(EYE_Y + 14), f(10), f(20)), "none", darken(skin, 0.25),
                   2, 'opacity="0.8"'))


def eyes_fierce(d, skin):
    """The carpenter: narrowed, determined eyes."""
    for x, inner in ((168, 1), (232, -1)):
        lid = "M%s,%s L%s,%s" % (f(x + inner * 14), f(EYE_Y - 2), f(x - inner * 15), f(EYE_Y - 9))
        lidded(d, x, lid, lambda x=x: iris(d, x, EYE_Y + 3, 9, 11, 3))
        d.add(path("M%s,%s q%s,3 %s,0" % (f(x - 9), f(EYE_Y + 13), f(9), f(18)), "none", INK, 2.5))


def eyes_gentle(d, skin):
    """The teacher: gentle, slightly lowered eyes with lashes."""
    for x, out in ((168, -1), (232, 1)):
        lid = "M%s,%s Q%s,%s %s,%s" % (f(x - out * 14), f(EYE_Y - 3), f(x), f(EYE_Y - 12), f(x + out * 15),
                                       f(EYE_Y - 4))
        lidded(d, x, lid, lambda x=x: iris(d, x, EYE_Y + 2, 10, 12, 3.5))
        d.add(path("M%s,%s l%s,-3 M%s,%s l%s,1" % (f(x + out * 15), f(EYE_Y - 4), f(out * 6), f(x + out * 13),
                                                  f(EYE_Y - 1), f(out * 6)), "none", INK, 3))


# -- brows --

def brows(shape):
    def draw(d, colour):
        for x, s in ((168, -1), (232, 1)):
            shape(d, x, s, colour)
    return draw


def brow_arch(d, x, s, colour):
    d.add(path("M%s,150 Q%s,140 %s,148" % (f(x - 15), f(x), f(x + 15)), "none", colour, 3.5))


def brow_high_thick(d, x, s, colour):
    d.add(path("M%s,154 Q%s,141 %s,152" % (f(x - 14), f(x), f(x + 14)), "none", colour, 6.5))


def brow_short_flat(d, x, s, colour):
    d.add(path("M%s,149 Q%s,146 %s,148" % (f(x - s * 11), f(x), f(x + s * 12)), "none", colour, 7))


def brow_one_raised(d, x, s, colour):
    lift = 5 if s > 0 else 0
    d.add(path("M%s,%s Q%s,%s %s,%s" % (f(x - 15), 155 - lift, f(x), 145 - lift * 1.4, f(x + 15), 152 - lift),
               "none", colour, 4))


def brow_bushy_droop(d, x, s, colour):
    inner, outer = x - s * 15, x + s * 17
    d.add(path("M%s,146 Q%s,136 %s,152 Q%s,146 %s,150 Z" % (f(inner), f(x), f(outer), f(x), f(inner)),
               colour, darken(colour, 0.3), 2))


def brow_v(d, x, s, colour):
    d.add(path("M%s,%s L%s,%s" % (f(x - s * 14), 152, f(x + s * 15), 139), "none", colour, 7.5))


def brow_thin_long(d, x, s, colour):
    d.add(path("M%s,147 Q%s,137 %s,145" % (f(x - s * 14), f(x + s * 4), f(x + s * 18)), "none", colour, 3))


# -- mouths --

def mouth_smile(d, skin):
    d.add(path("M188,222 Q200,234 212,222", "none", INK, 3.5))
    d.add(path("M193,228 Q200,231 207,228", "none", LIP, 2, 'opacity="0.6"'))


def mouth_laugh(d, skin):
    d.add(path("M178,216 Q200,218 222,216 Q220,244 200,246 Q180,244 178,216 Z", "#8e3a3f", INK, 3.5))
    d.add(path("M186,238 Q200,228 214,238 Q200,248 186,238 Z", "#f08a8f"))
    d.add(path("M182,218 Q200,222 218,218 L217,223 Q200,226 183,223 Z", WHITE))


def mouth_gap_grin(d, skin):
    d.add(path("M180,218 Q200,222 220,218 Q214,240 200,241 Q186,240 180,218 Z", "#8e3a3f", INK, 3.5))
    d.add(rect(186, 219, 11, 8, 2, WHITE))
    d.add(rect(203, 219, 11, 8, 2, WHITE))


def mouth_o(d, skin):
    d.add(ellipse(200, 228, 6.5, 8, "#8e3a3f", INK, 3.5))


def mouth_moustache(d, skin):
    d.add(path("M194,233 L206,233", "none", INK, 3))
    d.add(path("M200,212 C192,208 180,212 172,224 C184,224 192,222 200,218 C208,222 216,224 228,224 "
               "C220,212 208,208 200,212 Z", "#d5d3dc", INK, 3))


def mouth_toothy(d, skin):
    d.add(path("M176,216 L224,216 Q222,240 200,242 Q178,240 176,216 Z", "#8e3a3f", INK, 3.5))
    d.add(path("M179,218 L221,218 L220,227 L180,227 Z", WHITE))
    d.add(path("M190,218 v8 M200,218 v9 M210,218 v8", "none", "#c9c2d4", 1.5))


def mouth_sing(d, skin):
    """The music teacher: a small open smile, as if about to sing."""
    d.add(path("M186,221 Q200,226 214,221 Q211,238 200,239 Q189,238 186,221 Z", "#a8444c", INK, 3.5))
    d.add(path("M191,233 Q200,227 209,233 Q200,239 191,233 Z", "#f08a8f"))
    d.add(path("M189,222 Q200,226 211,222 L210,226 Q200,228 190,226 Z", WHITE))


# -- extras --

def freckles(d, skin):
    for x0 in (146, 240):
        for dx, dy in ((0, 0), (8, 4), (14, -2), (5, 9)):
            d.add(circle(x0 + dx, 206 + dy, 1.6, darken(skin, 0.3), extra='opacity="0.8"'))


def plaster(d, skin):
    d.add(rect(188, 190, 26, 10, 4, "#f3d9b4", INK, 2.5, 'transform="rotate(-14 201 195)"'))
    d.add(path("M197,194 l0.1,0 M205,192 l0.1,0", "none", "#c9a77e", 2.5))


def wrinkles(d, skin):
    d.add(path("M143,200 q6,10 14,12 M257,200 q-6,10 -14,12", "none", darken(skin, 0.25), 2.5))
    d.add(path("M144,178 q-5,3 -6,8 M256,178 q5,3 6,8", "none", darken(skin, 0.25), 2))
    d.add(path("M184,128 q16,-5 32,0", "none", darken(skin, 0.2), 2, 'opacity="0.8"'))


def laugh_lines(d, skin):
    """Middle age: lines from the nose to the corners of a laughing mouth,
    and creases under the eyes where the cheeks push up."""
    d.add(path("M176,204 q-8,8 -6,18 M224,204 q8,8 6,18", "none", darken(skin, 0.22), 2.5))
    d.add(path("M156,197 q12,6 24,0 M220,197 q12,6 24,0", "none", darken(skin, 0.22), 2, 'opacity="0.8"'))


def weathered(d, skin):
    """Old age worked outdoors: deep lines from the nose, crow's feet, and
    the cheeks' creases."""
    line = darken(skin, 0.3)
    d.add(path("M178,202 q-12,12 -8,26 M222,202 q12,12 8,26", "none", line, 3))
    for x, s in ((148, -1), (252, 1)):
        d.add(path("M%d,178 l%d,-5 M%d,185 l%d,0 M%d,192 l%d,4" % (x, s * 9, x, s * 10, x, s * 9), "none",
                   line, 2.2))
    d.add(path("M150,226 q6,8 14,10 M250,226 q-6,8 -14,10", "none", line, 2, 'opacity="0.7"'))


def grey_stubble(d, skin):
    d.add(path("M146,214 C156,242 182,252 200,252 C218,252 244,242 254,214 C236,238 218,244 200,244 "
               "C182,244 164,238 146,214 Z", "#8c8a96", extra='opacity="0.22"'))
    for x, y in ((160, 232), (172, 240), (186, 246), (214, 246), (228, 240), (240, 232), (194, 248), (206, 248),
                 (166, 226), (234, 226)):
        d.add(circle(x, y, 1.4, "#6e6a78", extra='opacity="0.55"'))


# A child's face is rounder and fuller in the cheeks, its chin higher; an old
# workman's is square in the jaw.
FACE_CHILD = ("M123,164 C123,224 160,248 200,248 C240,248 277,224 277,164 C277,110 242,86 200,86 "
              "C158,86 123,110 123,164 Z")
FACE_SQUARE = ("M125,158 C125,206 138,238 168,249 Q200,258 232,249 C262,238 275,206 275,158 "
               "C275,108 242,84 200,84 C158,84 125,108 125,158 Z")

LOOKS = [
    # the secretary: young, polite and bright
    dict(eyes=eyes_almond, brows=brows(brow_arch), brow_colour="#5b3a29", mouth=mouth_smile),
    # the greengrocer: middle-aged and hearty, laughing, laugh lines
    dict(eyes=eyes_round, brows=brows(brow_high_thick), brow_colour="#6b3a22", mouth=mouth_laugh, blush=0.55,
         under=(laugh_lines,)),
    # the boy: a child full of beans, round-faced, a plaster on his nose
    dict(eyes=eyes_sparkle, brows=brows(brow_short_flat), brow_colour="#2f2833", mouth=mouth_gap_grin,
         under=(freckles,), over=(plaster,), face=FACE_CHILD, neck=(185, 30), blush=0.5),
    # the student reporter: a curious teenager, one brow raised
    dict(eyes=eyes_tall, brows=brows(brow_one_raised), brow_colour="#2f2833", mouth=mouth_o, blush=0.45),
    # the banker: fifty and calm, grey moustache
    dict(eyes=eyes_narrow, brows=brows(brow_bushy_droop), brow_colour="#a9a7b6", mouth=mouth_moustache,
         blush=0.2, under=(wrinkles,)),
    # the carpenter: an old workman, fierce grey brows, a wide grin, grey stubble
    dict(eyes=eyes_fierce, brows=brows(brow_v), brow_colour="#77737f", mouth=mouth_toothy, blush=0.15,
         under=(grey_stubble, weathered), face=FACE_SQUARE, neck=(179, 42)),
    # the music teacher: young and gentle, lowered eyes, about to sing
    dict(eyes=eyes_gentle, brows=brows(brow_thin_long), brow_colour="#2f2833", mouth=mouth_sing, blush=0.45),
]


# The torso's outline: shoulders at y 290 spanning x 88..312, widening below.
TORSO = ("M178,266 C150,274 110,278 88,294 C66,310 58,350 54,420 L46,600 L354,600 L346,420 "
         "C342,350 334,310 312,294 C290,278 250,274 222,266 Z")
# a child's: narrow, sloping shoulders (the arms below keep the armband's place)
TORSO_CHILD = ("M182,266 C162,276 128,282 108,300 C82,322 62,362 55,420 L51,600 L349,600 L345,420 "
               "C338,362 318,322 292,300 C272,282 238,276 218,266 Z")
# a workman's: broad and square
TORSO_BROAD = ("M178,266 C146,270 98,274 76,290 C52,308 46,350 44,420 L38,600 L362,600 L356,420 "
               "C354,350 348,308 324,290 C302,274 254,270 222,266 Z")
# a motherly figure's: round, soft shoulders
TORSO_ROUND = ("M178,266 C150,278 112,284 92,302 C70,322 60,360 56,420 L50,600 L350,600 L344,420 "
               "C340,360 330,322 308,302 C288,284 250,278 222,266 Z")


def torso(d, fill, outline=TORSO):
    d.add(path(outline, fill, INK, LINE))
    return d.clip(path(outline, "#000"))


def arm_lines(d, colour=INK, spread=0):
    """The arms' inner edges; `spread` moves them out for broad shoulders
    (negative: in, for narrow ones)."""
    l, r = 98 - spread, 302 + spread
    d.add(path("M%d,340 C%d,420 %d,520 %d,600 M%d,340 C%d,420 %d,520 %d,600"
               % (l, l - 6, l - 8, l - 6, r, r + 6, r + 8, r + 6), "none", colour, 3, 'opacity="0.55"'))


def collar_v(d, fill, depth=380, width=24):
    """The opening of the clothes under the neck: outlined on its two sides
    only, so that it runs into the neck without a seam."""
    d.add(path("M%d,262 L200,%d L%d,262" % (200 - width, depth, 200 + width), fill, INK, 3.5))


def collar_round(d, fill, depth=296, width=26):
    """A round neckline, outlined like collar_v."""
    d.add(path("M%d,262 Q200,%d %d,262" % (200 - width, 2 * depth - 262, 200 + width), fill, INK, 3.5))


def body_secretary(d):
    head(d, SKIN_LIGHT, LOOKS[0])
    cp = torso(d, d.linear([(0, NAVY_LIGHT), (1, NAVY_DARK)], 0, 0, 1, 1))
    d.add('<g clip-path="%s">' % cp)
    collar_v(d, WHITE, 400, 30)
    # lapels
    d.add(poly([(170, 270), (200, 410), (178, 330), (140, 300)], NAVY_LIGHT, INK, 3.5))
    d.add(poly([(230, 270), (200, 410), (222, 330), (260, 300)], NAVY_LIGHT, INK, 3.5))
    for y in (440, 500):
        d.add(circle(200, y, 7, GOLD, INK, 2.5))
    d.add(rect(236, 360, 44, 8, 3, WHITE, extra='opacity="0.8"'))  # pocket square
    arm_lines(d)
    d.add("</g>")
    # small ribbon at the collar
    d.add(poly([(200, 288), (178, 276), (178, 300)], SAKURA, INK, 3))
    d.add(poly([(200, 288), (222, 276), (222, 300)], SAKURA, INK, 3))
    d.add(circle(200, 288, 6, SAKURA_DARK, INK, 2.5))


def carrot(d, x, y, h):
    """A carrot standing with its tip at (x, y + h), leaves on top."""
    for dx, lean in ((-8, -14), (0, -4), (7, 10)):
        d.add(path("M%d,%d q%d,-16 %d,-30" % (x + dx // 2, y + 4, lean // 2, lean), "none", LEAF_DARK, 6))
    d.add(path("M%d,%d Q%d,%d %d,%d Q%d,%d %d,%d Z" % (x - 12, y, x - 8, y + h * 0.6, x, y + h, x + 8,
                                                      y + h * 0.6, x + 12, y),
               d.linear([(0, "#ffa040"), (1, "#e0701e")], 0, 0, 1, 0), INK, 3))
    for k in (0.3, 0.55):
        d.add(path("M%s,%s h8" % (f(x - 6), f(y + h * k)), "none", "#c45c14", 2))


def leek(d, x, y, h):
    """A leek leaning to the right, its white end in the pocket."""
    d.add(path("M%d,%d L%d,%d" % (x, y + h, x + 10, y + 30), "none", INK, 19))
    d.add(path("M%d,%d L%d,%d" % (x, y + h, x + 10, y + 30), "none", "#f6f8ee", 12))
    for lean, top in ((-18, -10), (6, -26), (26, -4)):
        d.add(path("M%d,%d Q%d,%d %d,%d" % (x + 10, y + 36, x + 10 + lean // 2, y + 10, x + 10 + lean, y + top),
                   "none", INK, 12))
        d.add(path("M%d,%d Q%d,%d %d,%d" % (x + 10, y + 36, x + 10 + lean // 2, y + 10, x + 10 + lean, y + top),
                   "none", LEAF, 6))


def body_shopkeeper(d):
    """The greengrocer: a warm jumper, a shop apron with a big pocket full of
    vegetables, checked sleeve covers."""
    head(d, SKIN, LOOKS[1])
    cp = torso(d, d.linear([(0, "#ffbe7a"), (1, "#e58a3e")], 0, 0, 1, 1), TORSO_ROUND)
    d.add('<g clip-path="%s">' % cp)
    collar_round(d, SKIN, 292, 26)
    d.add(path("M174,262 Q200,322 226,262", "none", "#c96d2a", 6))
    # sleeve covers from the elbows down
    for x0, x1 in ((40, 104), (296, 360)):
        d.add(path("M%d,470 L%d,470 L%d,600 L%d,600 Z" % (x0, x1, x1 + 2, x0 - 2), "#cfe3f6", INK, 3))
        for x in range(x0 + 8, x1, 14):
            d.add(path("M%d,470 v130" % x, "none", "#8fb7e0", 5, 'opacity="0.8"'))
        for y in range(484, 600, 14):
            d.add(path("M%d,%d h%d" % (x0, y, x1 - x0), "none", "#8fb7e0", 5, 'opacity="0.6"'))
    # apron with straps
    d.add(path("M150,356 L140,284 M250,356 L260,284", "none", "#3f8a32", 14))
    d.add(path("M150,356 L140,284 M250,356 L260,284", "none", INK, 2, 'opacity="0.5"'))
    d.add(path("M112,600 L118,360 Q200,344 282,360 L288,600 Z", d.linear([(0, "#7cc95a"), (1, "#4f9a3c")]),
               INK, LINE))
    # vegetables in the pocket
    carrot(d, 172, 412, 78)
    leek(d, 214, 360, 130)
    d.add(rect(142, 462, 116, 90, 14, "#8fd66c", INK, 3.5))
    d.add(path("M150,476 h100", "none", "#4f9a3c", 2.5, 'stroke-dasharray="6 5"'))
    arm_lines(d, INK, 4)
    d.add("</g>")


def body_boy(d):
    """The boy: a child's narrow shoulders in a striped T-shirt."""
    head(d, SKIN_TAN, LOOKS[2])
    cp = torso(d, d.linear([(0, WHITE), (1, "#e6ecf5")], 0, 0, 1, 1), TORSO_CHILD)
    d.add('<g clip-path="%s">' % cp)
    for y in range(318, 600, 46):
        d.add(rect(0, y, 400, 20, 0, "#4a78c8"))
    collar_round(d, SKIN_TAN, 290, 22)
    d.add(path("M176,262 Q200,318 224,262", "none", RED, 9))
    d.add(path("M176,262 Q200,318 224,262", "none", INK, 2, 'opacity="0.4"'))
    # short sleeves' hems on the shoulders' sides
    d.add(path("M70,404 Q88,396 104,402 M330,404 Q312,396 296,402", "none", INK, 3, 'opacity="0.6"'))
    arm_lines(d, INK, -6)
    # a star patch on the chest
    star = [(238 + 16 * math.cos(math.radians(-90 + 36 * k)) * (1 if k % 2 == 0 else 0.45),
             380 + 16 * math.sin(math.radians(-90 + 36 * k)) * (1 if k % 2 == 0 else 0.45)) for k in range(10)]
    d.add(poly(star, GOLD, INK, 3))
    d.add("</g>")


def body_student(d):
    """The student reporter: a sailor uniform, a camera on its strap."""
    head(d, SKIN_LIGHT, LOOKS[3])
    cp = torso(d, d.linear([(0, WHITE), (1, "#e6ecf5")], 0, 0, 1, 1))
    d.add('<g clip-path="%s">' % cp)
    collar_v(d, SKIN_LIGHT, 330, 20)
    # sailor collar
    d.add(path("M176,268 L200,360 L224,268 L318,296 L312,352 L240,352 L200,380 L160,352 L88,352 L82,296 Z",
               NAVY, INK, LINE))
    d.add(path("M96,340 L156,340 L200,368 L244,340 L304,340", "none", WHITE, 3.5))
    d.add(path("M190,360 L176,470 L200,440 L224,470 L210,360 Z", RED, INK, 3.5))
    d.add(ellipse(200, 362, 16, 12, RED, INK, 3.5))
    arm_lines(d, NAVY)
    # the camera hangs on a strap from the neck
    d.add(path("M176,270 L128,428 M224,270 L236,428", "none", INK, 7))
    d.add(path("M176,270 L128,428 M224,270 L236,428", "none", "#6e6a78", 3.5))
    d.add(rect(112, 424, 140, 80, 14, d.linear([(0, "#5b5f6e"), (1, "#33363f")], 0, 0, 1, 1), INK, LINE))
    d.add(rect(124, 412, 34, 16, 4, "#5b5f6e", INK, 3))
    d.add(rect(210, 434, 28, 16, 4, SKY_LIGHT, INK, 2.5))
    d.add(circle(182, 466, 30, "#9aa7b8", INK, 4))
    d.add(circle(182, 466, 20, d.linear([(0, "#41688f"), (1, "#1a2a3f")], 0, 0, 1, 1), INK, 3))
    d.add(circle(175, 459, 5, WHITE, extra='opacity="0.8"'))
    d.add("</g>")


def body_banker(d):
    """The banker: a charcoal suit with notched lapels, white shirt, striped
    tie, the bank's gold pin and a pocket square."""
    head(d, SKIN, LOOKS[4])
    cp = torso(d, d.linear([(0, "#6a7080"), (1, "#3a3e4a")], 0, 0, 1, 1))
    d.add('<g clip-path="%s">' % cp)
    collar_v(d, WHITE, 430, 32)
    # shirt collar points
    d.add(poly([(176, 262), (200, 292), (170, 306)], WHITE, INK, 3))
    d.add(poly([(224, 262), (200, 292), (230, 306)], WHITE, INK, 3))
    # tie: knot and blade, with stripes
    tie = d.linear([(0, "#b9413f"), (1, "#7e2a33")], 0, 0, 1, 1)
    d.add(poly([(190, 290), (210, 290), (206, 310), (194, 310)], tie, INK, 3))
    blade = [(194, 310), (206, 310), (214, 420), (200, 440), (186, 420)]
    d.add(poly(blade, tie, INK, 3))
    tie_clip = d.clip(poly(blade, "#000"))
    d.add('<g clip-path="%s">' % tie_clip)
    for y in range(300, 450, 18):
        d.add(path("M180,%d l40,-22" % (y + 20), "none", GOLD, 3, 'opacity="0.8"'))
    d.add("</g>")
    # notched lapels
    lapel = "#575d6b"
    d.add(poly([(172, 268), (200, 446), (164, 350), (132, 318), (150, 304), (138, 294)], lapel, INK, 3.5))
    d.add(poly([(228, 268), (200, 446), (236, 350), (268, 318), (250, 304), (262, 294)], lapel, INK, 3.5))
    d.add(circle(150, 344, 7, GOLD, INK, 2.5))  # the bank's pin
    d.add(path("M246,372 l10,-12 l8,10 l10,-12 l8,12", WHITE, INK, 2.5))  # pocket square
    d.add(path("M236,374 h50", "none", INK, 3, 'opacity="0.7"'))
    for y in (482, 548):
        d.add(circle(200, y, 7, "#2a2d36", INK, 2.5))
    arm_lines(d)
    d.add("</g>")


def body_carpenter(d):
    """The carpenter: an indigo work shirt under a craftsman's bib apron with
    its big pocket (a square rule and a pencil in it), a towel round the
    neck; broad shoulders."""
    head(d, SKIN_TAN, LOOKS[5])
    cp = torso(d, d.linear([(0, "#86a3cc"), (1, "#55739f")], 0, 0, 1, 1), TORSO_BROAD)
    d.add('<g clip-path="%s">' % cp)
    collar_round(d, SKIN_TAN, 290, 24)
    # bib apron with straps over the shoulders
    d.add(path("M148,360 L128,280 M252,360 L272,280", "none", "#1d2438", 14))
    bib = d.linear([(0, "#2e3650"), (1, "#1d2438")], 0, 0, 1, 1)
    d.add(path("M116,600 L124,356 Q200,344 276,356 L284,600 Z", bib, INK, LINE))
    # square rule and pencil standing in the pocket
    d.add(path("M170,470 L170,398 L214,398", "none", INK, 12))
    d.add(path("M170,470 L170,398 L214,398", "none", "#d8dde6", 7))
    d.add(path("M170,410 h5 M170,424 h5 M170,438 h5 M182,398 v5 M196,398 v5", "none", INK, 1.5))
    d.add(path("M228,470 L238,404", "none", INK, 12))
    d.add(path("M228,470 L238,404", "none", RED, 7))
    d.add(path("M236,414 l2,-10", "none", "#f3d9b4", 7))
    d.add(path("M150,460 L250,460 L248,530 Q200,546 152,530 Z", "#3a4462", INK, 3.5))
    d.add(circle(200, 496, 15, "none", WHITE, 4, 'opacity="0.85"'))
    arm_lines(d, INK, 12)
    d.add("</g>")
    # towel round the neck, its ends hanging in front
    towel = d.linear([(0, WHITE), (1, "#e3e8ef")], 0, 0, 1, 1)
    d.add(path("M180,260 C152,268 136,300 134,340 L132,400 L166,400 L168,330 C170,300 176,280 186,270 Z",
               towel, INK, LINE))
    d.add(path("M220,260 C248,268 264,300 266,340 L268,380 L234,380 L232,330 C230,300 224,280 214,270 Z",
               towel, INK, LINE))
    d.add(path("M133,386 h34 M233,366 h34", "none", "#4a78c8", 5))


def note(d, x, y, size, fill):
    """A quaver: head at (x, y), stem and flag above."""
    d.add(path("M%s,%s v%s q%s,%s %s,%s" % (f(x + size * 0.55), f(y), f(-size * 1.8), f(size * 0.2),
                                            f(size * 0.5), f(size * 0.75), f(size * 0.8)), "none", INK, 3.5))
    d.add(ellipse(x, y, size * 0.65, size * 0.48, fill, INK, 2.5, 'transform="rotate(-20 %s %s)"' % (f(x), f(y))))


def body_teacher(d):
    """The music teacher: a soft lilac cardigan over a blouse with a round
    collar, a name badge with a flower, a brooch of a note."""
    head(d, SKIN_LIGHT, LOOKS[6])
    cp = torso(d, d.linear([(0, "#c7b3ea"), (1, "#9a82cf")], 0, 0, 1, 1))
    d.add('<g clip-path="%s">' % cp)
    d.add(path("M170,262 L200,420 L230,262 Z", WHITE, INK, 3.5))
    collar_v(d, SKIN_LIGHT, 300, 16)
    # the blouse's round collar
    d.add(path("M200,290 C190,312 160,316 146,298 C154,280 170,270 184,266 Z", WHITE, INK, 3.5))
    d.add(path("M200,290 C210,312 240,316 254,298 C246,280 230,270 216,266 Z", WHITE, INK, 3.5))
    # the cardigan's fronts with their ribbed edges and buttons
    for s in (-1, 1):
        d.add(path("M%d,284 L200,420 L200,600" % (200 + s * 46), "none", "#e4d8f6", 9))
        d.add(path("M%d,284 L200,420 L200,600" % (200 + s * 46), "none", INK, 2.5, 'opacity="0.6"'))
    for y in (446, 500, 554):
        d.add(circle(200, y, 6.5, "#fff0f5", INK, 2.5))
    # name badge
    d.add(rect(226, 350, 60, 34, 6, WHITE, INK, 3))
    sakura(d, 240, 367, 8)
    d.add(path("M254,362 h22 M254,373 h16", "none", "#9aa7b8", 3))
    note(d, 146, 392, 16, GOLD)
    arm_lines(d)
    d.add("</g>")


BODIES = [body_secretary, body_shopkeeper, body_boy, body_student, body_banker, body_carpenter, body_teacher]


# ---- hair -----------------------------------------------------------------------------

HAIR_COLOURS = {
    "black": "#3d3545", "darkbrown": "#5b3a29", "brown": "#8a5a3b", "chestnut": "#a5552f",
    "lightbrown": "#c8925e", "blonde": "#f2cc6a", "orange": "#d97a35", "grey": "#b9b8c4",
    "greyblack": "#75717f", "pink": "#d9899b",
}


def hair_fill(d, colour):
    return d.linear([(0, lighten(colour, 0.3)), (0.5, colour), (1, darken(colour, 0.2))], 0, 0, 0.7, 1)


def fringe_points(kind):
    """Lower edge of the fringe from the right temple to the left one."""
    if kind == "straight":
        p = [(270, 150)]
        xs = [252, 236, 220, 204, 188, 172, 156, 140]
        for i, x in enumerate(xs):
            p.append((x + 8, 124))
            p.append((x, 142 if i % 2 == 0 else 138))
        p.append((130, 150))
        return p
    if kind == "side":
        return [(270, 150), (262, 122), (236, 118), (196, 132), (160, 142), (150, 130), (140, 118), (130, 150)]
    if kind == "spiky":
        return [(272, 150), (262, 128), (250, 140), (236, 116), (220, 138), (204, 112), (188, 138), (172, 114),
                (158, 140), (146, 120), (128, 150)]
    if kind == "part":
        return [(270, 152), (258, 126), (226, 104), (208, 96), (200, 106), (192, 96), (174, 104), (142, 126),
                (130, 152)]
    if kind == "sidepart":
        return [(272, 150), (266, 126), (242, 108), (204, 100), (170, 102), (160, 110), (146, 124), (136, 138),
                (128, 150)]
    raise ValueError(kind)


def cap(d, colour, fringe, side_y=200, top=60, width=92, spiky_top=False, shine=True):
    """The hair over the skull with its fringe; sides reach down to side_y."""
    lx, rx = 200 - width, 200 + width
    if spiky_top:
        spikes = [(lx + 4, side_y), (lx - 14, 118), (lx - 2, 104), (lx - 8, 78), (lx + 22, 74), (lx + 30, 48),
                  (178, 56), (204, 36), (232, 52), (rx - 22, 44), (rx + 10, 70), (rx + 4, 74), (rx + 16, 100),
                  (rx - 2, 112), (rx, side_y)]
        outer = "M" + " L".join("%d,%d" % p for p in spikes)
    else:
        outer = "M%d,%d C%d,104 %d,%d 200,%d C%d,%d %d,104 %d,%d" % (
            lx, side_y, lx - 6, 150, top, top, 250, top, rx + 6, rx, side_y)
    inner = "L%d,%d L%d,150 " % (rx - 20, side_y, rx - 20)
    inner += " ".join("L%s,%s" % (f(x), f(y)) for x, y in fringe_points(fringe))
    inner += " L%d,150 L%d,%d Z" % (lx + 20, lx + 20, side_y)
    d.add(path(outer + " " + inner, hair_fill(d, colour), INK, LINE))
    if not shine:  # cropped hair does not shine
        return
    d.add(path("M%d,100 C%d,80 %d,72 %d,72" % (lx + 22, lx + 40, 160, 186), "none", WHITE, 7,
               'opacity="0.35"'))


def side_locks(d, colour, bottom, outward=14, inner_x=22):
    """Locks falling beside the face (and over the shoulders when long)."""
    fill = hair_fill(d, colour)
    for s in (-1, 1):
        x0 = 200 + s * (92 + 4)
        xi = 200 + s * (92 - inner_x)
        xo = 200 + s * (92 + outward)
        d.add(path("M%d,140 C%d,200 %d,%d %d,%d L%d,%d C%d,%d %d,200 %d,150 Z"
                   % (x0, xo, xo, bottom - 60, xo - s * 4, bottom, xi + s * 6, bottom - 14, xi, bottom - 80,
                      xi, xi), fill, INK, LINE))


def ponytail_side(d, colour, side=1, length=420):
    fill = hair_fill(d, colour)
    x = 200 + side * 96
    d.add(path("M%d,190 C%d,250 %d,%d %d,%d C%d,%d %d,260 %d,200 Z"
               % (x - side * 10, x + side * 40, x + side * 20, length - 80, x - side * 10, length,
                  x - side * 30, length - 90, x - side * 10, x - side * 20), fill, INK, LINE))
    d.add(ellipse(x - side * 6, 198, 14, 10, SAKURA, INK, 3))


def twin_tails(d, colour):
    fill = hair_fill(d, colour)
    for s in (-1, 1):
        x = 200 + s * 96
        d.add(path("M%d,124 C%d,150 %d,260 %d,380 C%d,330 %d,250 %d,150 Z"
                   % (x, x + s * 80, x + s * 70, x + s * 40, x + s * 10, x - s * 6, x - s * 4), fill, INK, LINE))
        d.add(circle(x + s * 2, 130, 11, RED, INK, 3))


def bun_top(d, colour):
    d.add(circle(200, 58, 30, hair_fill(d, colour), INK, LINE))
    d.add(path("M184,46 q12,-10 26,-4", "none", WHITE, 5, 'opacity="0.35"'))


def low_ponytail(d, colour):
    """Hair tied low at the nape, the tail brought forward over the right
    shoulder, with a pink scrunchie."""
    fill = hair_fill(d, colour)
    d.add(path("M270,222 C298,236 314,266 312,312 C310,346 304,370 292,392 C288,368 284,344 280,316 "
               "C276,284 268,260 254,244 Z", fill, INK, LINE))
    d.add(path("M284,262 C294,290 298,322 294,356 M272,270 C282,298 286,326 286,350", "none",
               darken(colour, 0.35), 2.5, 'opacity="0.7"'))
    d.add(path("M296,296 q4,-30 -10,-48", "none", WHITE, 4, 'opacity="0.3"'))
    d.add(ellipse(266, 240, 17, 11, SAKURA, INK, 3.5, 'transform="rotate(38 266 240)"'))
    d.add(path("M256,234 q8,4 18,12", "none", SAKURA_DARK, 2.5))


def curly(d, colour, side_y=210):
    fill = hair_fill(d, colour)
    blobs = [(118, side_y - 10, 22), (110, 170, 26), (116, 130, 28), (134, 96, 30), (166, 74, 32), (200, 66, 32),
             (234, 74, 32), (266, 96, 30), (284, 130, 28), (290, 170, 26), (282, side_y - 10, 22)]
    for x, y, r in blobs:
        d.add(circle(x, y, r, fill, INK, LINE))
    for x, y, r in blobs:
        d.add(circle(x, y, r - 4, fill))
    # curly fringe
    for x in range(144, 264, 24):
        d.add(circle(x + 4, 124, 17, fill, INK, LINE))
    for x in range(144, 264, 24):
        d.add(circle(x + 4, 120, 14, fill))
    d.add(path("M150,82 q20,-14 44,-12", "none", WHITE, 6, 'opacity="0.35"'))


def balding(d, colour):
    fill = hair_fill(d, colour)
    for s in (-1, 1):
        x = 200 + s * 84
        d.add(path("M%d,120 C%d,130 %d,170 %d,212 C%d,196 %d,150 %d,126 Z"
                   % (x, x + s * 26, x + s * 30, x + s * 12, x - s * 6, x - s * 10, x), fill, INK, LINE))
    d.add(path("M186,86 q10,-22 26,-12 M200,84 q6,-16 18,-14", "none", INK, 3.5))


def combed(d, colour):
    """A neat side parting: the parting line on the left, the comb's lines
    sweeping the hair to the right, sideburns trimmed in front of the ears."""
    line = darken(colour, 0.35)
    d.add(path("M166,70 Q162,86 166,102", "none", line, 3))
    for k, (x0, y0) in enumerate(((172, 80), (176, 92), (178, 102))):
        d.add(path("M%d,%d C%d,%d %d,%d %d,%d" % (x0, y0, x0 + 40, y0 - 14 + k * 2, x0 + 80, y0 - 2 + k * 6,
                                                   x0 + 96 - k * 6, y0 + 30 + k * 4), "none", line, 2.5,
                   'opacity="0.8"'))
    d.add(path("M160,80 C146,88 136,104 130,126", "none", line, 2.5, 'opacity="0.8"'))


def straw_hat(d):
    d.add(ellipse(200, 104, 156, 34, "#f2d287", INK, LINE))
    d.add(path("M136,102 C136,60 156,36 200,36 C244,36 264,60 264,102 Z", "#f7e1a4", INK, LINE))
    d.add(path("M137,90 Q200,104 263,90 L264,102 Q200,116 136,102 Z", RED, INK, 3.5))
    for k in range(8):
        x = 60 + k * 40
        d.add(path("M%d,100 q8,10 16,14" % x, "none", "#d9b56a", 2.5))
    d.add(path("M156,60 q20,-18 44,-16", "none", WHITE, 6, 'opacity="0.45"'))


def kerchief(d, colour):
    """A greengrocer's hair: a short perm in curls round the face, under a
    red spotted headscarf knotted at the nape."""
    fill = hair_fill(d, colour)
    curls = [(200 + s * dx, y, r) for s in (-1, 1) for dx, y, r in ((90, 142, 20), (98, 172, 18), (96, 202, 16))]
    curls += [(x, 124, 14) for x in range(148, 262, 21)]
    for x, y, r in curls:
        d.add(circle(x, y, r, fill, INK, LINE))
    for x, y, r in curls:
        d.add(circle(x, y, r - 4, fill))
    scarf = ("M100,156 C92,96 138,54 200,54 C262,54 308,96 300,156 C274,124 238,112 200,112 "
             "C162,112 126,124 100,156 Z")
    # the knot's two ends, behind the scarf at the right
    d.add(poly([(286, 124), (334, 110), (322, 142)], RED_DARK, INK, 3.5))
    d.add(poly([(288, 132), (326, 160), (300, 168)], RED_DARK, INK, 3.5))
    d.add(path(scarf, d.linear([(0, "#f58a7f"), (0.6, RED), (1, RED_DARK)], 0, 0, 0.7, 1), INK, LINE))
    clip = d.clip(path(scarf, "#000"))
    d.add('<g clip-path="%s">' % clip)
    for row, y in enumerate(range(70, 160, 24)):
        for x in range(100 + (row % 2) * 18, 310, 36):
            d.add(circle(x, y, 5, WHITE, extra='opacity="0.9"'))
    d.add("</g>")
    d.add(circle(290, 132, 10, RED_DARK, INK, 3))
    d.add(path("M140,86 C158,70 180,64 200,64", "none", WHITE, 6, 'opacity="0.4"'))


def soft_long(d, colour):
    """A young teacher's hair: soft and full to the shoulders, filling in
    behind the jaw, the ends turned out; a side-swept fringe held by a clip."""
    fill = hair_fill(d, colour)
    lock = [(104, 124), (90, 170), (92, 230), (96, 262), (98, 280), (86, 292), (76, 300), (100, 306), (150, 292),
            (181, 278), (181, 252), (174, 246), (150, 238), (126, 214), (125, 160), (126, 130)]
    for s in (-1, 1):
        p = [(f(200 + s * (x - 200)), f(y)) for x, y in lock]
        d.add(path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s "
                   "C%s,%s %s,%s %s,%s L%s,%s Z" % tuple(v for pt in p for v in pt), fill, INK, LINE))
        d.add(path("M%s,170 C%s,210 %s,250 %s,284" % (f(200 + s * 92), f(200 + s * 94), f(200 + s * 92),
                                                    f(200 + s * 84)), "none", darken(colour, 0.45), 2.5,
                   'opacity="0.7"'))
    cap(d, colour, "side", 200)
    d.add(rect(232, 112, 30, 10, 5, GOLD, INK, 3, 'transform="rotate(-28 247 117)"'))


def crop_hachimaki(d, colour):
    """An old carpenter's hair: cropped short, a twisted towel tied round
    the forehead, a pencil behind the ear."""
    cap(d, colour, "straight", 178, top=66, width=88, shine=False)
    for k in range(60):
        x = 124 + (k * 37) % 152
        y = 76 + (k * 23) % 70
        if ((x - 200) / 80.0) ** 2 + ((y - 150) / 78.0) ** 2 > 1:
            continue
        shade = WHITE if k % 3 else INK
        d.add(path("M%d,%d l2,-4" % (x, y), "none", shade, 2.5, 'opacity="0.3"'))
    # pencil behind the right ear: the ear is drawn again over it
    d.add(path("M258,150 L306,204", "none", INK, 11))
    d.add(path("M258,150 L306,204", "none", RED, 6))
    d.add(path("M258,150 L266,159", "none", "#f3d9b4", 6))
    d.add(ellipse(276, 188, 11, 17, SKIN_TAN, INK, LINE))
    d.add(ellipse(276, 190, 5, 9, darken(SKIN_TAN, 0.12)))
    band = "M104,132 Q200,96 296,132 L298,156 Q200,122 102,156 Z"
    d.add(path(band, WHITE, INK, LINE))
    clip = d.clip(path(band, "#000"))
    d.add('<g clip-path="%s">' % clip)
    for x in range(90, 320, 16):
        d.add(path("M%d,160 l14,-60" % x, "none", "#4a78c8", 5, 'opacity="0.85"'))
    d.add("</g>")
    d.add(path(band, "none", INK, LINE))
    # the knot on the band above the right eye, its two ends sticking out
    d.add(path("M226,118 L208,98 L222,96 L234,112 Z", WHITE, INK, 3.5))
    d.add(path("M236,116 L262,102 L264,116 L242,124 Z", WHITE, INK, 3.5))
    d.add(ellipse(232, 120, 13, 11, WHITE, INK, 3.5))
    d.add(path("M224,114 l14,10 M228,110 l12,9", "none", "#4a78c8", 3))


def hair_style(style, colour_name):
    colour = HAIR_COLOURS[colour_name]

    def draw(d):
        if style == "secretary":
            cap(d, colour, "side", 210)
            low_ponytail(d, colour)
        elif style == "short":
            cap(d, colour, "straight", 196)
        elif style == "bob":
            side_locks(d, colour, 256, 18, 24)
            cap(d, colour, "straight", 230)
        elif style == "long":
            side_locks(d, colour, 430, 22, 26)
            cap(d, colour, "part", 230)
        elif style == "spiky":
            cap(d, colour, "spiky", 196, spiky_top=True)
        elif style == "twintails":
            twin_tails(d, colour)
            cap(d, colour, "straight", 210)
        elif style == "buntop":
            bun_top(d, colour)
            cap(d, colour, "part", 206)
        elif style == "balding":
            balding(d, colour)
        elif style == "curly":
            curly(d, colour)
        elif style == "sidepart":
            cap(d, colour, "sidepart", 170, top=66, width=86)
            combed(d, colour)
        elif style == "headband":
            crop_hachimaki(d, colour)
        elif style == "kerchief":
            kerchief(d, colour)
        elif style == "softlong":
            soft_long(d, colour)
        elif style == "sideponytail":
            ponytail_side(d, colour, -1, 430)
            cap(d, colour, "side", 214)
        elif style == "strawhat":
            cap(d, colour, "straight", 196)
            straw_hat(d)
        else:
            raise ValueError(style)
    return draw


HAIRS = [("secretary", "darkbrown"), ("short", "black"), ("short", "brown"), ("bob", "black"), ("kerchief", "chestnut"),
         ("softlong", "black"), ("long", "lightbrown"), ("spiky", "black"), ("spiky", "orange"),
         ("twintails", "black"), ("twintails", "pink"), ("buntop", "grey"), ("buntop", "darkbrown"),
         ("balding", "grey"), ("curly", "brown"), ("curly", "blonde"), ("sidepart", "darkbrown"),
         ("sidepart", "grey"), ("headband", "greyblack"), ("sideponytail", "chestnut"), ("strawhat", "brown")]


# ---- accessories ------------------------------------------------------------------------

def acc_glasses_armband(d):
    """Between body and hair: round glasses and a red town-duty armband."""
    for x in (168, 232):
        d.add(circle(x, 184, 25, WHITE, extra='opacity="0.18"'))
        d.add(circle(x, 184, 25, "none", INK, 5))
        d.add(circle(x, 184, 25, "none", "#c0723a", 2.5))
    d.add(path("M193,182 Q200,176 207,182", "none", INK, 4.5))
    d.add(path("M143,180 L126,176 M257,180 L274,176", "none", INK, 4.5))
    d.add(path("M58,400 Q78,410 100,404 L100,446 Q78,452 56,442 Z", RED, INK, 3.5))
    d.add(label(79, 424, "町", 22, WHITE, 900))


def acc_cape(d):
    """Behind the body: a red festival happi; its dark collar band stands
    behind the neck and shows between the neck and the shoulders."""
    fill = d.linear([(0, "#f07a6a"), (1, RED_DARK)], 0, 0, 1, 1)
    d.add(path("M96,286 C60,360 30,480 18,600 L382,600 C370,480 340,360 304,286 Z", fill, INK, LINE))
    collar = "M120,300 C132,268 164,254 200,254 C236,254 268,268 280,300"
    d.add(path(collar, "none", INK, 24))
    d.add(path(collar, "none", NAVY_DARK, 16))
    d.add(path(collar, "none", GOLD, 2.5, 'stroke-dasharray="2 7"'))
    # white wave pattern along the hem
    for x in range(30, 372, 34):
        d.add(path("M%d,586 q8,-12 17,0 q8,-12 17,0" % x, "none", WHITE, 3.5, 'opacity="0.85"'))
    for x in (40, 360):
        d.add(path("M%d,520 l0,50" % x, "none", GOLD, 4))


def acc_backpack(d):
    """Behind the body: a backpack showing over the shoulders, a town flag."""
    d.add(path("M326,300 L340,40", "none", "#9b6a43", 7))
    d.add(path("M326,300 L340,40", "none", INK, 2, 'opacity="0.4"'))
    d.add(path("M340,44 L392,58 L336,92 Z", WHITE, INK, 3.5))
    sakura(d, 352, 64, 10)
    fill = d.linear([(0, "#7cc95a"), (1, LEAF_DARK)], 0, 0, 1, 1)
    d.add(rect(80, 228, 240, 260, 40, fill, INK, LINE))
    d.add(rect(96, 238, 208, 40, 16, "#9fe07c", INK, 3))


ACCESSORIES = [acc_glasses_armband, acc_cape, acc_backpack]


def frames_of(drawers, prefix):
    frames = []
    for i, draw in enumerate(drawers):
        d = Doc(FW, FH, "%s%d" % (prefix, i))
        draw(d)
        frames.append(d)
    return frames


def draw_character(d, body, hair, accessory=-1):
    """Draws a dressed character into d (400 x 600 space), in the game's layer
    order. Used by the evaluation page."""
    if accessory in (1, 2):
        ACCESSORIES[accessory](d)
    BODIES[body](d)
    if accessory == 0:
        ACCESSORIES[0](d)
    hair_style(*HAIRS[hair])(d)


def make(picture):
    assert len(BODIES) == 7 and len(HAIRS) == 21 and len(ACCESSORIES) == 3
    picture("body", "qatu/graphic/chara/body.data", sheet(frames_of(BODIES, "b"), FW, FH, 4, 2), 4000, 7, FW, FH)
    hairs = [hair_style(s, c) for s, c in HAIRS]
    picture("Hair", "qatu/graphic/chara/Hair.data", sheet(frames_of(hairs, "h"), FW, FH, 6, 4), 4100, 21, FW, FH)
    picture("Accessories", "qatu/graphic/chara/Accessories.data",
            sheet(frames_of(ACCESSORIES, "a"), FW, FH, 3, 1), 4200, 3, FW, FH)
