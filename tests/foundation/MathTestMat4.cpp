/*
 * Checks the 4x4 matrix class and a few raw float-array kernels. One table of text cases runs
 * twice, once through the engine and once through a Python script whose answers the suite setup
 * parses into a static map keyed by case name; each parameterised test then compares the two
 * matrices within the tolerance of its row. Two further tables cover splitting a matrix into
 * scale, rotation and translation, and projections whose parameters allow no finite matrix. The
 * remaining tests stand alone and pin storage layout, multiplication order, aliasing, failure
 * results and edge values with numbers that can be worked by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/MathUtil.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec2.h"
#include "foundation/MathTestSupport.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace math_test_mat4 {

using mathtest::mat4Near;
using mathtest::sameRotation;
using mathtest::vec3Near;

// Reference matrices computed in double precision by python from the textbook
// definitions (gluLookAt, gluPerspective, glOrtho, Rodrigues, q·v·q*,
// Gauss-Jordan), independently of the engine's own formulas. Each input line
// is "kind parameters..."; each output line is the 16 column-major elements.
const char* const kMat4ReferenceScript = R"PY(
import math, sys

def mul(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(4)) for c in range(4)] for r in range(4)]

def ident():
    return [[1.0 if r == c else 0.0 for c in range(4)] for r in range(4)]

def norm(v):
    l = math.sqrt(sum(x * x for x in v))
    return [x / l for x in v]

def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]

def translate(t):
    m = ident()
    for i in range(3):
        m[i][3] = t[i]
    return m

def scale(s):
    m = ident()
    for i in range(3):
        m[i][i] = s[i]
    return m

def lookat(eye, target, up):
    f = norm([target[i] - eye[i] for i in range(3)])
    s = norm(cross(f, norm(up)))
    u = cross(s, f)
    rot = [s + [0.0], u + [0.0], [-x for x in f] + [0.0], [0.0, 0.0, 0.0, 1.0]]
    return mul(rot, translate([-x for x in eye]))

def perspective(fovy, aspect, near, far):
    f = 1.0 / math.tan(math.radians(fovy) / 2.0)
    return [[f / aspect, 0, 0, 0], [0, f, 0, 0],
            [0, 0, (far + near) / (near - far), 2 * far * near / (near - far)], [0, 0, -1, 0]]

def ortho(l, r, b, t, n, f):
    return [[2 / (r - l), 0, 0, -(r + l) / (r - l)], [0, 2 / (t - b), 0, -(t + b) / (t - b)],
            [0, 0, -2 / (f - n), -(f + n) / (f - n)], [0, 0, 0, 1]]

def axis_angle(axis, angle):
    k = norm(axis)
    c, s = math.cos(angle), math.sin(angle)
    kx = [[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]]
    m = ident()
    for r in range(3):
        for col in range(3):
            m[r][col] = (c if r == col else 0.0) + s * kx[r][col] + (1 - c) * k[r] * k[col]
    return m

def hamilton(p, q):
    x1, y1, z1, w1 = p
    x2, y2, z2, w2 = q
    return [w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2, w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2,
            w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2, w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2]

def quat_matrix(q):
    l = math.sqrt(sum(x * x for x in q))
    q = [x / l for x in q]
    conj = [-q[0], -q[1], -q[2], q[3]]
    m = ident()
    for col in range(3):
        e = [1.0 if i == col else 0.0 for i in range(3)] + [0.0]
        v = hamilton(hamilton(q, e), conj)
        for r in range(3):
            m[r][col] = v[r]
    return m

def inverse(a):
    n = 4
    m = [list(a[r]) + ident()[r] for r in range(n)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        pv = m[c][c]
        m[c] = [x / pv for x in m[c]]
        for r in range(n):
            if r != c:
                f = m[r][c]
                m[r] = [m[r][i] - f * m[c][i] for i in range(2 * n)]
    return [row[n:] for row in m]

def rows(v):
    return [v[0:4], v[4:8], v[8:12], v[12:16]]

def build(kind, p):
    if kind == 'lookat':
        return lookat(p[0:3], p[3:6], p[6:9])
    if kind == 'perspective':
        return perspective(*p)
    if kind == 'ortho':
        return ortho(*p)
    if kind == 'axis':
        return axis_angle(p[0:3], p[3])
    if kind == 'quat':
        return quat_matrix(p)
    if kind == 'rotx':
        return axis_angle([1, 0, 0], p[0])
    if kind == 'roty':
        return axis_angle([0, 1, 0], p[0])
    if kind == 'rotz':
        return axis_angle([0, 0, 1], p[0])
    if kind == 'trs':
        return mul(mul(translate(p[0:3]), axis_angle(p[3:6], p[6])), scale(p[7:10]))
    if kind == 'inverse':
        return inverse(rows(p))
    if kind == 'product':
        return mul(rows(p[0:16]), rows(p[16:32]))
    if kind == 'director':
        w, h = p
        zeye = h / 1.1566
        proj = perspective(60, w / h, 10, zeye + h / 2)
        return mul(proj, lookat([w / 2, h / 2, zeye], [w / 2, h / 2, 0], [0, 1, 0]))
    raise SystemExit('unknown kind ' + kind)

with open(sys.argv[1]) as src:
    for line in src:
        parts = line.split()
        if not parts:
            continue
        m = build(parts[0], [float(x) for x in parts[1:]])
        print(' '.join(repr(float(m[r][c])) for c in range(4) for r in range(4)))
)PY";

// One row of the table: the same line drives the engine and the reference.
struct Mat4ReferenceCase {
    // Serves as the key in the reference map and as the suffix of the test name, so it must be
    // unique in the table and hold only letters, digits and underscores, as gtest requires.
    const char* name;
    // A kind followed by numbers separated by any run of spaces. The field of view of
    // "perspective" is in degrees, while the angles of "axis", "trs" and the "rot" kinds are in
    // radians.
    const char* line;
    float tolerance;
};

// Takes the first word as the kind, then reads floats until extraction fails, so the list ends at
// the end of the line or at the first word that is not a number. "rotx 0.4" gives the kind "rotx"
// and the list {0.4}. The builder picks values by position, so a table line must carry as many
// numbers as its kind reads.
std::vector<float> mat4TestParams(const std::string& line, std::string* kind) {
    std::istringstream in(line);
    in >> *kind;
    std::vector<float> p;
    float v = 0.0f;
    while (in >> v) p.push_back(v);
    return p;
}

// Needs 16 readable floats, written row by row. The constructor takes its arguments in that order
// but stores columns, so p[1], which is row 0 and column 1, ends up in m[4].
Mat4 mat4FromRows(const float* p) {
    return Mat4(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14],
                p[15]);
}

// The engine's counterpart of build() in the script: both switch on the same kind names and read
// the parameters in the same order. A new kind has to be added on both sides, since the script
// exits with an error on a name it does not know. The matrix starts as the identity, which the
// "trs" branch builds upon.
Mat4 mat4BuildWithEngine(const std::string& line) {
    std::string kind;
    const std::vector<float> p = mat4TestParams(line, &kind);
    Mat4 m;
    if (kind == "lookat") {
        Mat4::createLookAt(Vec3(p[0], p[1], p[2]), Vec3(p[3], p[4], p[5]), Vec3(p[6], p[7], p[8]), &m);
    } else if (kind == "perspective") {
        Mat4::createPerspective(p[0], p[1], p[2], p[3], &m);
    } else if (kind == "ortho") {
        Mat4::createOrthographicOffCenter(p[0], p[1], p[2], p[3], p[4], p[5], &m);
    } else if (kind == "axis") {
        Mat4::createRotation(Vec3(p[0], p[1], p[2]), p[3], &m);
    } else if (kind == "quat") {
        Quaternion q(p[0], p[1], p[2], p[3]);
        // The script divides its quaternion by the length as well. The input 0.1 0.2 0.3 0.9 has a
        // squared length of 0.95, so both sides must normalise to describe the same rotation.
        q.normalize();
        Mat4::createRotation(q, &m);
    } else if (kind == "rotx") {
        Mat4::createRotationX(p[0], &m);
    } else if (kind == "roty") {
        Mat4::createRotationY(p[0], &m);
    } else if (kind == "rotz") {
        Mat4::createRotationZ(p[0], &m);
    } else if (kind == "trs") {
        // Member calls multiply on the right: scale applies first, then the
        // rotation, then the translation.
        m.translate(p[0], p[1], p[2]);
        m.rotate(Vec3(p[3], p[4], p[5]), p[6]);
        m.scale(p[7], p[8], p[9]);
    } else if (kind == "inverse") {
        m = mat4FromRows(p.data()).getInversed();
    } else if (kind == "product") {
        m = mat4FromRows(p.data());
        // The second operand starts at the 17th number. The member call puts its argument on the
        // right, which matches mul(first, second) in the script.
        m.multiply(mat4FromRows(p.data() + 16));
    } else if (kind == "director") {
        const float width = p[0];
        const float height = p[1];
        // For a height of 640 the eye is at about 553.35 and the far plane below at 553.35 + 320 =
        // 873.35, the same numbers that the LookAtDirector and PerspectiveDirector rows use
        // directly.
        const float zEye = height / 1.1566f;
        Mat4 perspective;
        Mat4::createPerspective(60.0f, width / height, 10.0f, zEye + height / 2.0f, &perspective);
        Mat4 lookAt;
        Mat4::createLookAt(Vec3(width / 2.0f, height / 2.0f, zEye), Vec3(width / 2.0f, height / 2.0f, 0.0f),
                           Vec3(0.0f, 1.0f, 0.0f), &lookAt);
        // The projection stays on the left, so a point passes through the view matrix first and is
        // projected afterwards.
        m = perspective;
        m.multiply(lookAt);
    } else {
        // ADD_FAILURE does not leave the function: the test is marked as failed and the identity
        // is returned for the comparison.
        ADD_FAILURE() << "unknown kind " << kind;
    }
    return m;
}

// The order of the rows matters, because the script answers line by line and the setup pairs the
// n-th answer with the n-th row. Matrices are typed row by row. In OrthographicFlipped the top
// (-4) lies below the bottom (2), which makes the y scale 2 / (-4 - 2), about -0.333.
const Mat4ReferenceCase kMat4ReferenceCases[] = {
    {"LookAtDirector", "lookat 480 320 553.35 480 320 0 0 1 0", 1e-5f},
    {"LookAtOblique", "lookat 3 -2 7 0.5 1 -2 0.3 1 0.2", 1e-5f},
    {"LookAtUnnormalisedUp", "lookat 0 0 0 1 1 1 0 5 0", 1e-5f},
    {"PerspectiveDirector", "perspective 60 1.5 10 873.346", 1e-5f},
    {"PerspectiveNarrow", "perspective 30 0.75 0.1 1000", 1e-5f},
    {"PerspectiveWide", "perspective 120 2 1 50", 1e-5f},
    {"OrthographicDesign", "ortho 0 960 0 640 -1024 1024", 1e-6f},
    {"OrthographicFlipped", "ortho -3 5 2 -4 0.5 20", 1e-6f},
    {"RotationAxis", "axis 1 2 3 0.7", 1e-6f},
    {"RotationAxisNegativeAngle", "axis -0.3 0 4 -2.5", 1e-6f},
    {"RotationAxisUnit", "axis 0 0 1 1.5707963", 1e-6f},
    {"RotationQuaternion", "quat 0.1 0.2 0.3 0.9", 1e-6f},
    {"RotationQuaternionHalfTurn", "quat 0 0.7071068 0.7071068 0", 1e-6f},
    {"RotationX", "rotx 0.4", 1e-6f},
    {"RotationY", "roty -1.1", 1e-6f},
    {"RotationZ", "rotz 2.9", 1e-6f},
    {"TranslateRotateScale", "trs 1 -2 3 0 1 1 0.9 2 3 0.5", 1e-5f},
    {"InverseGeneral", "inverse 2 -1 0 3  1 3 -2 1  0 1 4 -1  0.5 0 1 2", 1e-5f},
    {"InverseAffine", "inverse 0 -2 0 5  1 0 0 -7  0 0 3 2  0 0 0 1", 1e-6f},
    {"Product", "product 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16  -1 0 2 1 3 -2 0 1 0.5 1 1 0 0 0 -1 2", 1e-6f},
    {"DirectorProjection", "director 960 640", 1e-5f},
    {"DirectorProjectionPortrait", "director 640 1136", 1e-5f},
};

// Shares one run of the script among the tests of the suite. gtest calls the static setup before
// the first of them, and the test bodies only look up their own entry afterwards.
class MathMat4ReferenceTest : public ::testing::TestWithParam<Mat4ReferenceCase> {
public:
    // Writes the script and the table to files, runs Python on them and parses one matrix per row.
    // A failing ASSERT returns from here at once and leaves the map empty or partly filled, which
    // is why the test body checks for its entry before using it.
    static void SetUpTestSuite() {
        // The map outlives one run of the suite when gtest repeats the tests in the same process.
        // Clearing it keeps matrices of an earlier run from standing in for a run that failed.
        references().clear();
        const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/math";
        // With -p an existing directory is no error, so several processes may get here at the same
        // time. The single quotes keep a path with spaces in one piece.
        ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
        // One pair of files per process: CTest runs test cases in parallel.
        const std::string stem = dir + "/mat4_reference_" + std::to_string(getpid());
        const std::string script = stem + ".py";
        const std::string input = stem + ".txt";
        {
            // The inner block ends the life of the stream, which flushes and closes the file
            // before the interpreter opens it. The input file below is handled the same way.
            std::ofstream out(script);
            out << kMat4ReferenceScript;
        }
        {
            std::ofstream out(input);
            // One line per row, in table order; the parsing loop further down depends on that
            // order.
            for (const Mat4ReferenceCase& c : kMat4ReferenceCases) out << c.line << '\n';
        }
        const std::string command = test_python::shell() + " '" + script + "' '" + input + "'";
        // The pipe carries the script's standard output only. A Python traceback goes to the
        // standard error of the test process and is not part of the output printed on failure.
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        // The output is read in chunks up to its end before pclose is called, because closing the
        // pipe earlier would cut the script off while it is still printing.
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, n);
        // Zero means that the script ran to its end. An unknown kind raises SystemExit with a
        // message, which gives a non-zero status and stops the setup here.
        ASSERT_EQ(pclose(pipe), 0) << output;
        // Reached only after a successful run, so the two files of a failed run stay on disk.
        std::remove(script.c_str());
        std::remove(input.c_str());

        std::istringstream lines(output);
        std::string row;
        for (const Mat4ReferenceCase& c : kMat4ReferenceCases) {
            // A missing line is reported with the name of its case, which shows how far the script
            // got.
            ASSERT_TRUE(static_cast<bool>(std::getline(lines, row))) << "no reference for " << c.name;
            std::istringstream values(row);
            Mat4 m;
            // The script prints columns one after the other, the order in which Mat4 stores its
            // elements, so the values are copied straight through without transposing.
            for (float& v : m.m) {
                double d = 0.0;
                ASSERT_TRUE(static_cast<bool>(values >> d)) << row;
                // The value is parsed in double precision and rounded to float once, here, so the
                // reference carries no more than a single rounding to float.
                v = static_cast<float>(d);
            }
            references()[c.name] = m;
        }
    }

    // A function-local static is built on first use, so no order of initialisation between global
    // objects is involved. Setup and tests work on the same map through the reference.
    static std::map<std::string, Mat4>& references() {
        static std::map<std::string, Mat4> table;
        return table;
    }
};

TEST_P(MathMat4ReferenceTest, MatchesDoublePrecisionReference) {
    const Mat4ReferenceCase& c = GetParam();
    // Indexing the map with a missing name would insert a default matrix, the identity, and the
    // comparison would run against that. The fatal check stops the test before this can happen.
    ASSERT_EQ(references().count(c.name), 1u);
    EXPECT_TRUE(mat4Near(mat4BuildWithEngine(c.line), references()[c.name], c.tolerance)) << c.line;
}

// The lambda replaces the running index in the test name by the name of the row, as in
// Table/MathMat4ReferenceTest.MatchesDoublePrecisionReference/Product.
INSTANTIATE_TEST_SUITE_P(Table, MathMat4ReferenceTest, mosaic_params::ValuesIn(kMat4ReferenceCases),
                         [](const ::testing::TestParamInfo<Mat4ReferenceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MathMat4Test, LayoutIsColumnMajorWithRowMajorArguments) {
    const Mat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // Element (row r, column c) is m[c * 4 + r].
    EXPECT_EQ(m.m[0], 1);
    // The 5 is the first number of the second row, so r = 1 and c = 0 give m[0 * 4 + 1]. The 2 has
    // r = 0 and c = 1 and is found at m[4].
    EXPECT_EQ(m.m[1], 5);
    EXPECT_EQ(m.m[4], 2);
    EXPECT_EQ(m.m[12], 4);
    EXPECT_EQ(m.m[15], 16);
    // The same matrix in storage order. The array constructor copies its input as it is, unlike
    // the constructor with 16 arguments, which takes rows.
    const float columns[16] = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
    EXPECT_EQ(Mat4(columns), m);
    Mat4 set;
    set.set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(set, m);
    // After transposing, m[1] holds row 1 and column 0, which was row 0 and column 1 before: the
    // value 2.
    EXPECT_EQ(m.getTransposed().m[1], 2);
}

TEST(MathMat4Test, DefaultIsIdentityAndSetIdentityRestoresIt) {
    const Mat4 m;
    EXPECT_EQ(m, Mat4::IDENTITY);
    EXPECT_TRUE(m.isIdentity());
    // The diagonal is stored at 0, 5, 10 and 15, the multiples of 5 below 16.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    // Starting from zero shows that setIdentity writes the ones as well; a version that only
    // cleared the other elements would fail here.
    Mat4 changed(Mat4::ZERO);
    EXPECT_FALSE(changed.isIdentity());
    changed.setIdentity();
    EXPECT_EQ(changed, Mat4::IDENTITY);
    changed.setZero();
    EXPECT_EQ(changed, Mat4::ZERO);
}

TEST(MathMat4Test, TranslationLivesInTheLastColumn) {
    Mat4 t;
    Mat4::createTranslation(7, 8, 9, &t);
    EXPECT_EQ(t.m[12], 7);
    EXPECT_EQ(t.m[13], 8);
    EXPECT_EQ(t.m[14], 9);
    Vec3 p(1, 1, 1);
    // A point counts as having w = 1 and picks up the last column: (1, 1, 1) + (7, 8, 9) = (8, 9,
    // 10). transformVector with a Vec3 uses w = 0, which cancels that column.
    t.transformPoint(&p);
    EXPECT_EQ(p, Vec3(8, 9, 10));
    Vec3 d(1, 1, 1);
    t.transformVector(&d);
    EXPECT_EQ(d, Vec3(1, 1, 1)) << "a direction ignores the translation";
}

TEST(MathMat4Test, MemberOperationsApplyTheirTransformFirst) {
    Mat4 m;
    m.translate(10, 0, 0);
    m.scale(2);
    Vec3 p;
    m.transformPoint(Vec3(1, 0, 0), &p);
    // Scaled first (2, 0, 0), then translated.
    EXPECT_TRUE(vec3Near(p, Vec3(12, 0, 0), 1e-6f));

    // The calls in reverse order: x = 1 is moved to 11 first and then doubled to 22. The pair of
    // results, 12 and 22, pins the side on which the member calls multiply.
    Mat4 n;
    n.scale(2);
    n.translate(10, 0, 0);
    n.transformPoint(Vec3(1, 0, 0), &p);
    EXPECT_TRUE(vec3Near(p, Vec3(22, 0, 0), 1e-6f));

    // The quarter turn takes (1, 0, 0) to (0, 1, 0), and the translation then adds 5 to y. If the
    // translation came first, the point (1, 5, 0) would be turned to (-5, 1, 0).
    Mat4 r;
    r.translate(0, 5, 0);
    r.rotateZ(math::PI_OVER_2);
    r.transformPoint(Vec3(1, 0, 0), &p);
    EXPECT_TRUE(vec3Near(p, Vec3(0, 6, 0), 1e-6f));
}

TEST(MathMat4Test, TransformVectorForms) {
    Mat4 m;
    Mat4::createRotationZ(math::PI_OVER_2, &m);
    m.m[12] = 1;
    m.m[13] = 2;
    m.m[14] = 3;
    m.m[3] = 0.5f;  // a projective row so that w is visible

    Vec3 out;
    // With w = 1 the rotated vector (0, 1, 0) gains the translation (1, 2, 3). The resulting w of
    // 1.5 is dropped without a division; dividing would give (0.67, 2, 2).
    m.transformVector(1, 0, 0, 1, &out);
    EXPECT_TRUE(vec3Near(out, Vec3(1, 3, 3), 1e-6f));
    // The form without a w treats the input as a direction, so only the rotation is left.
    m.transformVector(Vec3(1, 0, 0), &out);
    EXPECT_TRUE(vec3Near(out, Vec3(0, 1, 0), 1e-6f));

    Vec4 v4(1, 0, 0, 1);
    Vec4 r4;
    m.transformVector(v4, &r4);
    EXPECT_NEAR(r4.x, 1, 1e-6f);
    EXPECT_NEAR(r4.y, 3, 1e-6f);
    EXPECT_NEAR(r4.z, 3, 1e-6f);
    // The last row is (0.5, 0, 0, 1), so w becomes 0.5 * 1 + 1 * 1 = 1.5.
    EXPECT_NEAR(r4.w, 1.5f, 1e-6f);
    m.transformVector(&v4);
    EXPECT_EQ(v4, r4) << "the in-place form reads the vector before writing it";
    EXPECT_EQ(m * Vec4(1, 0, 0, 1), r4);
}

// The expected product is written to a third matrix, where no operand can be overwritten. A
// multiplication that stored elements while still reading its inputs would then differ in the
// aliased calls. The comparisons are exact, since aliasing must not change a single bit of the
// arithmetic.
TEST(MathMat4Test, StaticMultiplyMayWriteIntoEitherOperand) {
    const Mat4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Mat4 b(-1, 0, 2, 1, 3, -2, 0, 1, 0.5f, 1, 1, 0, 0, 0, -1, 2);
    Mat4 expected;
    Mat4::multiply(a, b, &expected);

    Mat4 intoFirst(a);
    Mat4::multiply(intoFirst, b, &intoFirst);
    EXPECT_EQ(intoFirst, expected);
    Mat4 intoSecond(b);
    Mat4::multiply(a, intoSecond, &intoSecond);
    EXPECT_EQ(intoSecond, expected);
    Mat4 squared(a);
    Mat4::multiply(squared, squared, &squared);
    EXPECT_EQ(squared, a * a);
    EXPECT_EQ(a * b, expected);
}

TEST(MathMat4Test, InverseTimesMatrixIsIdentity) {
    // The constant seed gives the same matrices on every run with the same standard library, so a
    // reported round number can be reproduced.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    int inverted = 0;
    for (int round = 0; round < 200; ++round) {
        Mat4 m;
        for (float& e : m.m) e = value(rng);
        if (std::fabs(m.determinant()) < 1.0f) continue;  // keep the conditioning reasonable
        // inverse() works in place, so it runs on a copy and m stays available for the products
        // below.
        Mat4 inv(m);
        ASSERT_TRUE(inv.inverse());
        ++inverted;
        // The product is checked from both sides. A general matrix and its rounded inverse miss
        // the identity by small amounts that need not be the same in the two orders.
        EXPECT_TRUE(mat4Near(m * inv, Mat4::IDENTITY, 2e-4f)) << "round " << round;
        EXPECT_TRUE(mat4Near(inv * m, Mat4::IDENTITY, 2e-4f)) << "round " << round;
        EXPECT_EQ(m.getInversed(), inv);
    }
    // Rounds with a small determinant are skipped above. This bound makes sure that enough of the
    // 200 rounds were really checked and the loop did not pass by skipping them.
    EXPECT_GT(inverted, 150);
}

TEST(MathMat4Test, DeterminantMatchesKnownValues) {
    EXPECT_FLOAT_EQ(Mat4::IDENTITY.determinant(), 1.0f);
    Mat4 s;
    Mat4::createScale(2, 3, -4, &s);
    // The determinant of a scale is the product of its factors: 2 * 3 * -4 = -24.
    EXPECT_FLOAT_EQ(s.determinant(), -24.0f);
    // Cofactor expansion of rows (2 -1 0 3) (1 3 -2 1) (0 1 4 -1) (0.5 0 1 2).
    const Mat4 g(2, -1, 0, 3, 1, 3, -2, 1, 0, 1, 4, -1, 0.5f, 0, 1, 2);
    // Along the last row the cofactors are -44, 6 and 32 for the entries 0.5, 1 and 2, with a zero
    // between them: -22 + 6 + 64 = 48. Transposing leaves this value as it is.
    EXPECT_NEAR(g.determinant(), 48.0f, 1e-4f);
    EXPECT_NEAR(g.getTransposed().determinant(), 48.0f, 1e-4f);
    // Swapping two rows flips the sign.
    const Mat4 swapped(1, 3, -2, 1, 2, -1, 0, 3, 0, 1, 4, -1, 0.5f, 0, 1, 2);
    EXPECT_NEAR(swapped.determinant(), -48.0f, 1e-4f);
}

TEST(MathMat4Test, SingularMatrixIsLeftUnchanged) {
    // The second column is zero, so the determinant is 0 and no inverse exists. inverse() says so
    // by its result and must not leave half-computed elements behind; getInversed() has no way to
    // report failure and returns an unchanged copy.
    Mat4 zeroColumn(1, 0, 3, 4, 5, 0, 7, 8, 9, 0, 11, 12, 13, 0, 15, 16);
    const Mat4 before(zeroColumn);
    EXPECT_FALSE(zeroColumn.inverse());
    EXPECT_EQ(zeroColumn, before);
    EXPECT_EQ(before.getInversed(), before);

    // A determinant of 1e-39 is below the 2e-37 threshold, although not 0.
    Mat4 tiny;
    Mat4::createScale(1e-13f, 1e-13f, 1e-13f, &tiny);
    const Mat4 tinyBefore(tiny);
    // The value 1e-39 is below the smallest normal float, about 1.2e-38, and exists only as a
    // subnormal. The check confirms that it did not become 0, so the refusal that follows comes
    // from the threshold.
    EXPECT_GT(tiny.determinant(), 0.0f);
    EXPECT_FALSE(tiny.inverse());
    EXPECT_EQ(tiny, tinyBefore);

    Mat4 small;
    // Here the determinant is about 1e-27, far above the threshold, and the inversion goes ahead.
    // Neighbouring floats near 1e9 are 64 apart, which is why the tolerance of 1e3 is so wide in
    // absolute terms.
    Mat4::createScale(1e-9f, 1e-9f, 1e-9f, &small);
    EXPECT_TRUE(small.inverse());
    EXPECT_NEAR(small.m[0], 1e9f, 1e3f);
}

// The parts from which a matrix is composed and which decompose() has to give back.
struct Mat4DecomposeCase {
    const char* name;
    // Compared component by component, so the signs must be the ones decompose() reports: a
    // mirrored matrix carries its minus sign on z.
    Vec3 scale;
    // Need not have unit length; creating the quaternion normalises it.
    Vec3 axis;
    // In radians. At 3.1 the trace of the rotation is 1 + 2 * cos(3.1), about -0.998, just above
    // the -1 of a half turn.
    float angle;
    Vec3 translation;
    // Close to a half turn the trace branch divides by a small √trace, which
    // costs float precision.
    float tolerance;
};

class MathMat4DecomposeTest : public ::testing::TestWithParam<Mat4DecomposeCase> {};

TEST_P(MathMat4DecomposeTest, ComposeThenDecomposeGivesTheParts) {
    const Mat4DecomposeCase& c = GetParam();
    Quaternion q;
    Quaternion::createFromAxisAngle(c.axis, c.angle, &q);
    Mat4 m;
    // Builds translation * rotation * scale, the order that decompose() takes apart. The later
    // calls multiply on the right and leave the last column as it is, so the translation can be
    // compared with a tolerance of 0.
    m.translate(c.translation);
    m.rotate(q);
    m.scale(c.scale);

    Vec3 scale;
    Quaternion rotation;
    Vec3 translation;
    ASSERT_TRUE(m.decompose(&scale, &rotation, &translation));
    EXPECT_TRUE(vec3Near(scale, c.scale, 1e-4f));
    EXPECT_TRUE(vec3Near(translation, c.translation, 0.0f));
    EXPECT_TRUE(sameRotation(rotation, q, c.tolerance));

    // Rebuilding from the parts gives the matrix back.
    Mat4 rebuilt;
    rebuilt.translate(translation);
    rebuilt.rotate(rotation);
    rebuilt.scale(scale);
    // The scale multiplies the error of the rotation on its way into the elements, by up to 4 in
    // this table, so the matrix is allowed more deviation than the quaternion.
    EXPECT_TRUE(mat4Near(rebuilt, m, 10.0f * c.tolerance));

    // The constructor from a matrix has to find the same rotation although the matrix still
    // contains the scale, and in the MirroredZ case the reflection.
    Quaternion fromMatrix(m);
    EXPECT_TRUE(sameRotation(fromMatrix, q, c.tolerance));
}

// Half turns have a trace of -1 and take the three diagonal branches.
const Mat4DecomposeCase kMat4DecomposeCases[] = {
    {"Identity", Vec3(1, 1, 1), Vec3(0, 0, 1), 0.0f, Vec3(0, 0, 0), 2e-5f},
    {"General", Vec3(2, 0.5f, 3), Vec3(1, 2, 3), 0.8f, Vec3(4, -5, 6), 2e-5f},
    {"HalfTurnX", Vec3(1, 2, 3), Vec3(1, 0, 0), 3.14159265f, Vec3(1, 1, 1), 2e-5f},
    {"HalfTurnY", Vec3(3, 1, 2), Vec3(0, 1, 0), 3.14159265f, Vec3(0, 0, 0), 2e-5f},
    {"HalfTurnZ", Vec3(1, 1, 1), Vec3(0, 0, 1), 3.14159265f, Vec3(-2, 0, 9), 2e-5f},
    {"HalfTurnDiagonal", Vec3(1, 1, 1), Vec3(1, 1, 0), 3.14159265f, Vec3(0, 0, 0), 2e-5f},
    {"NearHalfTurn", Vec3(0.25f, 4, 1), Vec3(-1, 2, 0.5f), 3.1f, Vec3(0, 0, 0), 1e-4f},
    {"MirroredZ", Vec3(2, 3, -4), Vec3(0, 1, 1), 1.2f, Vec3(1, 2, 3), 2e-5f},
};

INSTANTIATE_TEST_SUITE_P(Table, MathMat4DecomposeTest, mosaic_params::ValuesIn(kMat4DecomposeCases),
                         [](const ::testing::TestParamInfo<Mat4DecomposeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MathMat4Test, DecomposeOfMirroredMatrixGivesNegativeZScale) {
    Mat4 m;
    Mat4::createScale(1, 1, -1, &m);
    Vec3 scale;
    // Deliberately not the identity, so the check below fails if decompose() returns true without
    // writing the rotation. The null translation is allowed: each output is optional.
    Quaternion rotation(0.5f, 0.5f, 0.5f, 0.5f);
    ASSERT_TRUE(m.decompose(&scale, &rotation, nullptr));
    EXPECT_EQ(scale, Vec3(1, 1, -1));
    EXPECT_TRUE(sameRotation(rotation, Quaternion::identity(), 1e-6f));

    // A reflection on x is also reported on z: diag(-1, 1, 1) is the z
    // mirror after a half turn about y.
    Mat4::createScale(-1, 1, 1, &m);
    ASSERT_TRUE(m.decompose(&scale, &rotation, nullptr));
    EXPECT_EQ(scale, Vec3(1, 1, -1));
    // A half turn about y is diag(-1, 1, -1). Multiplied by the reported scale diag(1, 1, -1) it
    // gives diag(-1, 1, 1) again, the matrix that went in.
    EXPECT_TRUE(sameRotation(rotation, Quaternion(0, 1, 0, 0), 1e-6f));
}

TEST(MathMat4Test, DecomposeWithZeroScale) {
    Mat4 m;
    m.translate(1, 2, 3);
    // A zero scale on x turns the first column into zeros, and no axis direction can be recovered
    // from it. Scale and translation can still be read.
    m.scale(0, 1, 1);
    Vec3 scale(9, 9, 9);
    Vec3 translation;
    Quaternion rotation(0.1f, 0.2f, 0.3f, 0.4f);
    const Quaternion rotationBefore(rotation);

    // Without a rotation request a zero scale is fine.
    EXPECT_TRUE(m.decompose(&scale, nullptr, &translation));
    EXPECT_EQ(scale, Vec3(0, 1, 1));
    EXPECT_EQ(translation, Vec3(1, 2, 3));
    EXPECT_TRUE(m.decompose(nullptr, nullptr, nullptr));

    // Asking for the rotation is what makes the call fail. The destination keeps its old value, so
    // a caller has to look at the result before using it.
    EXPECT_FALSE(m.decompose(nullptr, &rotation, nullptr));
    EXPECT_EQ(rotation, rotationBefore);
    EXPECT_FALSE(m.getRotation(&rotation));

    // A scale of 1e-38 counts as zero too.
    Mat4 tiny;
    // The square of 1e-38 is too small for a float and becomes 0, so a column length computed from
    // squares vanishes although the element itself does not.
    tiny.scale(1, 1e-38f, 1);
    EXPECT_FALSE(tiny.getRotation(&rotation));
    EXPECT_EQ(rotation, rotationBefore);
}

TEST(MathMat4Test, AccessorsReadScaleTranslationAndAxes) {
    Mat4 m;
    m.translate(1, 2, 3);
    m.scale(2, 3, 4);
    Vec3 v;
    m.getScale(&v);
    EXPECT_TRUE(vec3Near(v, Vec3(2, 3, 4), 1e-6f));
    m.getTranslation(&v);
    EXPECT_EQ(v, Vec3(1, 2, 3));
    // The direction getters return the columns with their scale, not unit vectors: up has length 3
    // here. Forward is the negated third column, as the camera convention looks along -z, and back
    // is that column itself.
    m.getUpVector(&v);
    EXPECT_EQ(v, Vec3(0, 3, 0));
    m.getDownVector(&v);
    EXPECT_EQ(v, Vec3(0, -3, 0));
    m.getRightVector(&v);
    EXPECT_EQ(v, Vec3(2, 0, 0));
    m.getLeftVector(&v);
    EXPECT_EQ(v, Vec3(-2, 0, 0));
    m.getForwardVector(&v);
    EXPECT_EQ(v, Vec3(0, 0, -4));
    m.getBackVector(&v);
    EXPECT_EQ(v, Vec3(0, 0, 4));
}

TEST(MathMat4Test, ProjectionFromTheDirectorMapsTheDesignRectangle) {
    const float width = 960.0f;
    const float height = 640.0f;
    const float zEye = height / 1.1566f;
    EXPECT_NEAR(zEye, 553.35f, 0.01f);
    Mat4 projection;
    Mat4::createPerspective(60.0f, width / height, 10.0f, zEye + height / 2.0f, &projection);
    Mat4 lookAt;
    Mat4::createLookAt(Vec3(width / 2, height / 2, zEye), Vec3(width / 2, height / 2, 0), Vec3(0, 1, 0), &lookAt);
    // After this call the matrix holds projection * view, so the points below can be given in
    // design coordinates.
    projection.multiply(lookAt);

    // A point of the design rectangle on the plane z = 0, with the normalised device position
    // expected after the division by w.
    struct Corner {
        Vec2 design;
        Vec2 ndc;
    };
    const Corner corners[] = {
        {Vec2(0, 0), Vec2(-1, -1)},
        {Vec2(width, height), Vec2(1, 1)},
        {Vec2(width / 2, height / 2), Vec2(0, 0)},
        {Vec2(width, 0), Vec2(1, -1)},
    };
    for (const Corner& c : corners) {
        Vec4 clip(c.design.x, c.design.y, 0, 1);
        projection.transformVector(&clip);
        // For this projection w is the distance in front of the eye, here zEye. It has to be
        // positive before the divisions below mean anything.
        ASSERT_GT(clip.w, 0.0f);
        // zEye uses 1.1566 rather than 2·tan(30°), so the edges sit a hair
        // inside the frustum.
        EXPECT_NEAR(clip.x / clip.w, c.ndc.x, 0.005f);
        EXPECT_NEAR(clip.y / clip.w, c.ndc.y, 0.005f);
        EXPECT_GT(clip.z / clip.w, -1.0f);
        EXPECT_LT(clip.z / clip.w, 1.0f);
    }
    // The near and far planes land on the ends of the depth range.
    for (float z : {zEye - 10.0f, zEye - (zEye + height / 2)}) {
        // In world space the near plane is 10 in front of the eye, at z = 543.35, and the far
        // plane 873.35 in front of it, at z = -320. The magnitude is compared, so the check
        // accepts either end of the range.
        Vec4 clip(width / 2, height / 2, z, 1);
        projection.transformVector(&clip);
        const float ndcZ = clip.z / clip.w;
        EXPECT_NEAR(std::fabs(ndcZ), 1.0f, 1e-4f) << z;
    }
}

TEST(MathMat4Test, OrthographicProjectionMapsTheBoxToTheUnitCube) {
    Mat4 m;
    Mat4::createOrthographicOffCenter(0, 960, 0, 640, -1024, 1024, &m);
    Vec3 out;
    // The view looks along -z, so the near value -1024 belongs to z = 1024, which maps to -2 /
    // 2048 * 1024 = -1.
    m.transformPoint(Vec3(0, 0, 1024), &out);
    EXPECT_TRUE(vec3Near(out, Vec3(-1, -1, -1), 1e-6f));
    m.transformPoint(Vec3(960, 640, -1024), &out);
    EXPECT_TRUE(vec3Near(out, Vec3(1, 1, 1), 1e-6f));

    Mat4 centered;
    // This form takes a width and a height centred on the origin: x = 480 is half of 960 and maps
    // to 1, y = -320 maps to -1.
    Mat4::createOrthographic(960, 640, -1, 1, &centered);
    centered.transformPoint(Vec3(480, -320, 0), &out);
    EXPECT_TRUE(vec3Near(out, Vec3(1, -1, 0), 1e-6f));
}

struct Mat4DegenerateProjectionCase {
    const char* name;
    bool perspective;
    // A perspective row uses the first four as field of view, aspect, near and far, and its last
    // two are only filler. An orthographic row uses the six as left, right, bottom, top, near and
    // far.
    float p[6];
};

class MathMat4DegenerateProjectionTest : public ::testing::TestWithParam<Mat4DegenerateProjectionCase> {};

TEST_P(MathMat4DegenerateProjectionTest, LeavesTheDestinationUntouched) {
    const Mat4DegenerateProjectionCase& c = GetParam();
    // Sixteen different values, so resetting the destination to zero or to the identity, or
    // writing just a few elements, would be noticed.
    const Mat4 sentinel(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    Mat4 dst(sentinel);
    if (c.perspective)
        Mat4::createPerspective(c.p[0], c.p[1], c.p[2], c.p[3], &dst);
    else
        Mat4::createOrthographicOffCenter(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], &dst);
    EXPECT_EQ(dst, sentinel);
}

// In these rows a divisor of the projection formula becomes 0, as with tan(0), tan(180°), 5 - 5,
// an aspect of 0 or 2 - 2, or, at 180 degrees, tan(90°) has no finite value.
const Mat4DegenerateProjectionCase kMat4DegenerateProjectionCases[] = {
    {"FieldOfView180", true, {180, 1.5f, 1, 100, 0, 0}},
    {"FieldOfView0", true, {0, 1.5f, 1, 100, 0, 0}},
    {"FieldOfView360", true, {360, 1.5f, 1, 100, 0, 0}},
    {"FlatDepthRange", true, {60, 1.5f, 5, 5, 0, 0}},
    {"ZeroAspect", true, {60, 0, 1, 100, 0, 0}},
    {"OrthoZeroWidth", false, {2, 2, 0, 1, -1, 1}},
    {"OrthoZeroHeight", false, {0, 1, 3, 3, -1, 1}},
    {"OrthoFlatDepth", false, {0, 1, 0, 1, 4, 4}},
};

INSTANTIATE_TEST_SUITE_P(Table, MathMat4DegenerateProjectionTest, mosaic_params::ValuesIn(kMat4DegenerateProjectionCases),
                         [](const ::testing::TestParamInfo<Mat4DegenerateProjectionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MathMat4Test, RotationAboutTinyAxisIsNotNormalised) {
    // An axis of length at most 1e-6 is used as given rather than blown up.
    Mat4 m;
    Mat4::createRotation(Vec3(0, 0, 1e-7f), math::PI_OVER_2, &m);
    EXPECT_NEAR(m.m[0], 0.0f, 1e-6f);  // c + t·x² with x = 0
    EXPECT_NEAR(m.m[1], 1e-7f, 1e-9f);  // s·z with z unscaled
    Mat4 unit;
    // An axis of length 5 is above the limit and is normalised, so the same element is sin(90°) *
    // 1 = 1.
    Mat4::createRotation(Vec3(0, 0, 5), math::PI_OVER_2, &unit);
    EXPECT_NEAR(unit.m[1], 1.0f, 1e-6f);
}

TEST(MathMat4Test, BillboardFacesTheCamera) {
    Mat4 m;
    // The camera is 10 units along +z from the object, so the direction to it is (0, 0, 10), or
    // (0, 0, 1) when normalised.
    Mat4::createBillboard(Vec3(1, 2, 3), Vec3(1, 2, 13), Vec3(0, 1, 0), &m);
    Vec3 v;
    m.getTranslation(&v);
    EXPECT_EQ(v, Vec3(1, 2, 3));
    m.getBackVector(&v);
    EXPECT_TRUE(vec3Near(v, Vec3(0, 0, 1), 1e-6f)) << "local +z points at the camera";
    m.getUpVector(&v);
    EXPECT_TRUE(vec3Near(v, Vec3(0, 1, 0), 1e-6f));

    // At the camera's position the forward vector decides.
    Mat4::createBillboard(Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(1, 0, 0), &m);
    // With no direction from object to camera, local +z is turned against the given forward vector
    // (1, 0, 0). The call below passes no forward vector, and the result is then a pure
    // translation.
    m.getBackVector(&v);
    EXPECT_TRUE(vec3Near(v, Vec3(-1, 0, 0), 1e-6f));
    Mat4::createBillboard(Vec3(4, 5, 6), Vec3(4, 5, 6), Vec3(0, 1, 0), &m);
    Mat4 translation;
    Mat4::createTranslation(4, 5, 6, &translation);
    EXPECT_EQ(m, translation);
}

// The elements are small whole numbers, which floats hold exactly, so sums and differences can be
// compared without a tolerance. The scalar add applies to the elements outside the diagonal too,
// unlike adding a multiple of the identity.
TEST(MathMat4Test, ElementWiseArithmetic) {
    const Mat4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    Mat4 sum = a + a;
    Mat4 twice = a * 2.0f;
    EXPECT_EQ(sum, twice);
    EXPECT_EQ(sum - a, a);
    EXPECT_EQ(-a + a, Mat4::ZERO);
    Mat4 plusOne(a);
    plusOne.add(1.0f);
    EXPECT_EQ(plusOne.m[0], 2.0f);
    EXPECT_EQ(plusOne.m[15], 17.0f);
}

TEST(MathUtilTest, KernelsAllowTheDestinationToAliasAnInput) {
    float m[16];
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i + 1);
    float t[16];
    MathUtil::transposeMatrix(m, t);
    // The result with a separate destination comes first and serves as the expectation. From here
    // on m holds the transposed matrix, and the vector checks below use it in that form.
    MathUtil::transposeMatrix(m, m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], t[i]) << i;
    EXPECT_EQ(t[1], 5.0f);

    float v[4] = {1, 2, 3, 4};
    float expected[4];
    MathUtil::transformVec4(m, v, expected);
    MathUtil::transformVec4(m, v, v);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], expected[i]) << i;

    float a[3] = {1, 0, 0};
    const float b[3] = {0, 1, 0};
    // The first component of a is overwritten while its old value is still needed for the others.
    // The cross product of x and y is z.
    MathUtil::crossVec3(a, b, a);
    EXPECT_EQ(a[0], 0.0f);
    EXPECT_EQ(a[1], 0.0f);
    EXPECT_EQ(a[2], 1.0f);

    float s[16];
    MathUtil::multiplyMatrix(t, 0.5f, s);
    EXPECT_EQ(s[1], 2.5f);
}

TEST(MathUtilTest, SmoothMovesTowardsTheTarget) {
    float x = 0.0f;
    // The result fits a step of elapsed / (elapsed + response) of the remaining way: with both
    // times at 1 this is half of the 10 units.
    MathUtil::smooth(&x, 10.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    MathUtil::smooth(&x, 10.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(x, 5.0f) << "no time, no movement";
    float y = 10.0f;
    // The target lies below the value, so the last argument, 3, is the response time and the 100
    // is ignored: 10 - 10 * 1 / (1 + 3) = 7.5.
    MathUtil::smooth(&y, 0.0f, 1.0f, 100.0f, 3.0f);
    EXPECT_FLOAT_EQ(y, 7.5f) << "falling uses the fall time";
    EXPECT_FLOAT_EQ(MathUtil::lerp(2.0f, 4.0f, 0.25f), 2.5f);
}

}  // namespace math_test_mat4
}  // namespace mosaic
