// Writes the reference pictures of the raster tests: each case is a short
// list of drawing commands run through java.awt.Graphics2D with default hints
// on a transparent TYPE_INT_ARGB image, printed as one line
//   command;command;... = width height row/row/...
// where a row has '#' for inked pixels and '.' for untouched ones, and for
// scaled image draws the source pixel's index (0-9a-z) instead of '#'. Cases
// that set colours ("color AARRGGBB", "tint w h x y AARRGGBB": an image of
// that one pixel drawn at x, y) print every pixel as AARRGGBB, a row's
// pixels separated by ','.
//
// Run on demand (never by the build):
//   javac -d /tmp/j2d tools/java2d-reference/ShapeReference.java
//   java -cp /tmp/j2d ShapeReference > tests/data/raster/java2d-shapes.txt
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;

public final class ShapeReference {
    private static final String DIGITS = "0123456789abcdefghijklmnopqrstuvwxyz";

    private static BufferedImage source(int w, int h) {
        BufferedImage src = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) src.setRGB(x, y, 0xFF000000 | (y * w + x + 1));
        return src;
    }

    private static int[] ints(String[] parts, int from) {
        int[] v = new int[parts.length - from];
        for (int i = from; i < parts.length; ++i) v[i - from] = Integer.parseInt(parts[i]);
        return v;
    }

    private static String render(String commands, int width, int height) {
        BufferedImage img = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = img.createGraphics();
        g.setColor(Color.BLACK);
        for (String command : commands.split(";")) {
            String[] p = command.trim().split(" ");
            if (p[0].equals("color")) {
                g.setColor(new Color((int) Long.parseLong(p[1], 16), true));
                continue;
            }
            if (p[0].equals("tint")) {
                int[] a = ints(java.util.Arrays.copyOf(p, 5), 1);
                BufferedImage tint = new BufferedImage(a[0], a[1], BufferedImage.TYPE_INT_ARGB);
                for (int y = 0; y < a[1]; ++y)
                    for (int x = 0; x < a[0]; ++x) tint.setRGB(x, y, (int) Long.parseLong(p[5], 16));
                g.drawImage(tint, a[2], a[3], null);
                continue;
            }
            int[] a = ints(p, 1);
            switch (p[0]) {
                case "translate" -> g.translate(a[0], a[1]);
                case "clip" -> g.setClip(a[0], a[1], a[2], a[3]);
                case "clipRect" -> g.clipRect(a[0], a[1], a[2], a[3]);
                case "fillRect" -> g.fillRect(a[0], a[1], a[2], a[3]);
                case "drawRect" -> g.drawRect(a[0], a[1], a[2], a[3]);
                case "drawLine" -> g.drawLine(a[0], a[1], a[2], a[3]);
                case "fillArc" -> g.fillArc(a[0], a[1], a[2], a[3], a[4], a[5]);
                case "drawArc" -> g.drawArc(a[0], a[1], a[2], a[3], a[4], a[5]);
                case "fillRoundRect" -> g.fillRoundRect(a[0], a[1], a[2], a[3], a[4], a[5]);
                case "drawRoundRect" -> g.drawRoundRect(a[0], a[1], a[2], a[3], a[4], a[5]);
                case "fillPolygon" -> {
                    int n = a.length / 2;
                    int[] xs = new int[n], ys = new int[n];
                    for (int i = 0; i < n; ++i) {
                        xs[i] = a[2 * i];
                        ys[i] = a[2 * i + 1];
                    }
                    g.fillPolygon(xs, ys, n);
                }
                // image sw sh dx1 dy1 dx2 dy2 sx1 sy1 sx2 sy2
                case "image" -> g.drawImage(source(a[0], a[1]), a[2], a[3], a[4], a[5], a[6],
                        a[7], a[8], a[9], null);
                default -> throw new IllegalArgumentException(command);
            }
        }
        g.dispose();
        StringBuilder out = new StringBuilder();
        out.append(commands).append(" = ").append(width).append(' ').append(height).append(' ');
        boolean colours = commands.contains("color ") || commands.contains("tint ");
        for (int y = 0; y < height; ++y) {
            if (y > 0) out.append('/');
            for (int x = 0; x < width; ++x) {
                int p = img.getRGB(x, y);
                if (colours) {
                    if (x > 0) out.append(',');
                    out.append(String.format("%08X", p));
                    continue;
                }
                if ((p >>> 24) == 0) out.append('.');
                else if ((p & 0xFFFFFF) == 0) out.append('#');
                else out.append(DIGITS.charAt((p & 0xFFFFFF) - 1));
            }
        }
        return out.toString();
    }

    private static void small(List<String[]> cases) {
        // Every small ellipse and ring.
        for (int w = 1; w <= 7; ++w)
            for (int h = 1; h <= 7; ++h) {
                cases.add(new String[] {"fillArc 1 1 " + w + " " + h + " 0 360", "10", "10"});
                cases.add(new String[] {"drawArc 1 1 " + w + " " + h + " 0 360", "10", "10"});
            }
        // Small arcs at assorted starts and extents.
        int[] starts = {0, 10, 30, 45, 60, 90, 100, 135, 180, 200, 225, 270, 300, 315, -45, -90, 400};
        int[] extents = {1, 20, 45, 60, 90, 120, 135, 180, 200, 270, 300, 359, 360, 400, -30, -90, -200};
        for (int size : new int[] {3, 4, 5, 7, 9})
            for (int s : starts)
                for (int e : extents) {
                    if ((s * 7 + e * 3 + size) % 3 != 0) continue;  // a spread, not every pairing
                    String box = "1 1 " + size + " " + size;
                    cases.add(new String[] {"fillArc " + box + " " + s + " " + e, "12", "12"});
                    cases.add(new String[] {"drawArc " + box + " " + s + " " + e, "12", "12"});
                }
        // Round rectangles of several sizes and corners.
        for (int w : new int[] {1, 2, 3, 4, 6, 9})
            for (int h : new int[] {1, 2, 3, 5, 8})
                for (int arc : new int[] {0, 1, 2, 3, 4, 6, 10}) {
                    int ah = (arc + w) % 7;
                    String r = "1 1 " + w + " " + h + " " + arc + " " + ah;
                    cases.add(new String[] {"fillRoundRect " + r, "12", "12"});
                    cases.add(new String[] {"drawRoundRect " + r, "12", "12"});
                }
    }

    private static void larger(List<String[]> cases, Random rnd) {
        for (int i = 0; i < 160; ++i) {
            int x = rnd.nextInt(8) - 3, y = rnd.nextInt(8) - 3;
            int w = rnd.nextInt(26), h = rnd.nextInt(26);
            int s = rnd.nextInt(720) - 360, e = rnd.nextInt(800) - 400;
            int aw = rnd.nextInt(30), ah = rnd.nextInt(30);
            String[] ops = {
                "fillArc " + x + " " + y + " " + w + " " + h + " " + s + " " + e,
                "drawArc " + x + " " + y + " " + w + " " + h + " " + s + " " + e,
                "fillRoundRect " + x + " " + y + " " + w + " " + h + " " + aw + " " + ah,
                "drawRoundRect " + x + " " + y + " " + w + " " + h + " " + aw + " " + ah,
            };
            cases.add(new String[] {ops[i % 4], "26", "26"});
        }
        for (int i = 0; i < 80; ++i) {
            int n = 3 + rnd.nextInt(4);
            StringBuilder p = new StringBuilder("fillPolygon");
            for (int k = 0; k < 2 * n; ++k) p.append(' ').append(rnd.nextInt(30) - 3);
            cases.add(new String[] {p.toString(), "26", "26"});
        }
    }

    private static void heldOut(List<String[]> cases, Random rnd) {
        for (int i = 0; i < 40; ++i) {
            int x1 = rnd.nextInt(30) - 5, y1 = rnd.nextInt(30) - 5;
            int x2 = rnd.nextInt(30) - 5, y2 = rnd.nextInt(30) - 5;
            cases.add(new String[] {"drawLine " + x1 + " " + y1 + " " + x2 + " " + y2, "20", "20"});
            int w = rnd.nextInt(14) - 1, h = rnd.nextInt(14) - 1;
            cases.add(new String[] {"drawRect " + x1 / 2 + " " + y1 / 2 + " " + w + " " + h, "20", "20"});
            cases.add(new String[] {"fillRect " + x2 / 2 + " " + y2 / 2 + " " + w + " " + h, "20", "20"});
        }
        // Clip and translation in front of each kind of shape.
        String[] shapes = {"fillRect 0 0 9 9", "drawRect 1 1 8 6", "drawLine 0 9 9 0",
            "fillArc 0 0 9 8 20 250", "drawArc 1 0 8 9 -30 200", "fillRoundRect 0 0 9 9 5 4",
            "drawRoundRect 0 1 8 8 4 6", "fillPolygon 0 0 9 2 3 9"};
        for (String shape : shapes) {
            cases.add(new String[] {"translate 3 2;clip 0 0 5 6;" + shape, "14", "14"});
            cases.add(new String[] {"clip 2 1 8 8;translate -1 2;clipRect 1 0 9 4;" + shape, "14", "14"});
        }
        // Scaled and mirrored image regions, exact and inexact scales.
        for (int i = 0; i < 60; ++i) {
            int sw = 1 + rnd.nextInt(6), sh = 1 + rnd.nextInt(6);
            int sx1 = rnd.nextInt(sw), sx2 = rnd.nextInt(sw + 1), sy1 = rnd.nextInt(sh),
                sy2 = rnd.nextInt(sh + 1);
            if (sx1 == sx2) sx2 = sw;
            if (sy1 == sy2) sy2 = sh;
            int dx1 = rnd.nextInt(16) - 2, dy1 = rnd.nextInt(16) - 2;
            int dx2 = rnd.nextInt(16) - 2, dy2 = rnd.nextInt(16) - 2;
            if (dx1 == dx2) dx2 = dx1 + 7;
            if (dy1 == dy2) dy2 = dy1 + 5;
            String prefix = i % 3 == 0 ? "translate 1 -1;clip 0 1 12 10;" : "";
            cases.add(new String[] {prefix + "image " + sw + " " + sh + " " + dx1 + " " + dy1 + " "
                    + dx2 + " " + dy2 + " " + sx1 + " " + sy1 + " " + sx2 + " " + sy2, "16", "16"});
        }
    }

    private static String hex(Random rnd, int alpha) {
        return String.format("%02X%06X", alpha, rnd.nextInt(1 << 24));
    }

    private static void lastPixels(List<String[]> cases, Random rnd) {
        // Arc fills round in device space: the same arc at every row offset,
        // drawn there directly and through a translation.
        for (int y = 0; y < 32; ++y) {
            cases.add(new String[] {"fillArc 6 " + y + " 12 12 45 270", "24", "46"});
            cases.add(new String[] {"translate 0 " + y + ";fillArc 6 0 12 12 45 270", "24", "46"});
        }
        for (int x = 0; x < 4; ++x) cases.add(new String[] {"fillArc " + x + " 0 12 12 45 90", "16", "14"});
        for (int i = 0; i < 150; ++i) {
            int x = rnd.nextInt(50) - 5, y = rnd.nextInt(50) - 5;
            int w = rnd.nextInt(30), h = rnd.nextInt(30);
            int s = rnd.nextInt(720) - 360, e = rnd.nextInt(800) - 400;
            String prefix = i % 4 == 0 ? "translate " + (rnd.nextInt(9) - 4) + " " + (rnd.nextInt(9) - 4) + ";" : "";
            cases.add(new String[] {prefix + "fillArc " + x + " " + y + " " + w + " " + h + " " + s + " " + e, "64", "64"});
        }
        // Outlines cut by the canvas edge or the clip.
        cases.add(new String[] {"drawArc 18 2 22 25 0 360", "40", "30"});
        cases.add(new String[] {"drawArc 18 2 22 25 0 360", "42", "30"});
        for (int i = 0; i < 120; ++i) {
            int x = rnd.nextInt(45) - 15, y = rnd.nextInt(45) - 15;
            int w = 5 + rnd.nextInt(26), h = 5 + rnd.nextInt(26);
            int s = rnd.nextInt(720) - 360, e = i % 2 == 0 ? 360 : rnd.nextInt(800) - 400;
            String shape = (i % 3 == 2 ? "drawRoundRect " : "drawArc ") + x + " " + y + " " + w + " " + h
                    + " " + (i % 3 == 2 ? (rnd.nextInt(20) + " " + rnd.nextInt(20)) : (s + " " + e));
            String prefix = i % 5 == 0 ? "clip " + rnd.nextInt(8) + " " + rnd.nextInt(8) + " " + (8 + rnd.nextInt(20))
                    + " " + (8 + rnd.nextInt(20)) + ";" : "";
            cases.add(new String[] {prefix + shape, "32", "32"});
        }
        // Half-transparent images and colours over opaque and over
        // half-transparent pixels, wide enough for the vector loops.
        cases.add(new String[] {"color FF3366CC;fillRect 0 0 4 3;tint 2 1 1 1 803A350E", "4", "3"});
        for (int i = 0; i < 40; ++i) {
            int below = i % 4 == 3 ? 1 + rnd.nextInt(254) : 255;
            String dst = "color " + hex(rnd, below) + ";fillRect 0 0 21 4;";
            int alpha = 1 + rnd.nextInt(254);
            String top = i % 2 == 0 ? "tint " + (1 + rnd.nextInt(19)) + " 2 " + rnd.nextInt(3) + " 1 " + hex(rnd, alpha)
                                    : "color " + hex(rnd, alpha) + ";fillRect " + rnd.nextInt(3) + " 1 " + (1 + rnd.nextInt(19)) + " 2";
            cases.add(new String[] {dst + top, "21", "4"});
        }
        // Sizes whose far edge overflows 32 bits draw nothing.
        String[] huge = {"fillRect 3 3 2147483647 2", "fillRect -5 1 2147483647 3", "fillRect 3 3 2 2147483647",
            "fillRect -2147483648 1 2147483647 2", "translate 4 0;fillRect 2147483645 1 5 2",
            "translate -4 0;fillRect 2147483645 1 5 2", "translate 2 1;fillRect 2147483640 2 10 2",
            "drawRect 3 3 2147483647 2", "drawRect -5 1 2147483647 3", "drawRect 3 3 2 2147483647"};
        for (String c : huge) cases.add(new String[] {c, "20", "8"});
    }

    public static void main(String[] args) {
        List<String[]> cases = new ArrayList<>();
        Random rnd = new Random(20261226L);
        small(cases);
        larger(cases, rnd);
        heldOut(cases, rnd);
        lastPixels(cases, rnd);
        for (String[] c : cases)
            System.out.println(render(c[0], Integer.parseInt(c[1]), Integer.parseInt(c[2])));
    }
}
