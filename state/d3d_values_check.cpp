// The portable tables spell the Direct3D numbers out; here the compiler holds
// them against the platform's own definitions.
#include <d3d9.h>
#include "d3d_values.h"

// Compares every constant in the d3d namespace with its d3d9.h namesake at compile time and adds
// nothing to the running program. A mismatch stops the build with the group's name as the message.
// A constant newly added to d3d_values.h stays unchecked until it is listed here too.
static_assert(d3d::CULL_NONE == D3DCULL_NONE && d3d::CULL_CW == D3DCULL_CW && d3d::CULL_CCW == D3DCULL_CCW,
              "cull modes");
// depthFunctionToD3d returns these as plain numbers that go straight to D3DRS_ZFUNC, so a wrong
// one would otherwise compile and merely change the depth test.
static_assert(d3d::CMP_NEVER == D3DCMP_NEVER && d3d::CMP_LESS == D3DCMP_LESS && d3d::CMP_EQUAL == D3DCMP_EQUAL &&
                  d3d::CMP_LESSEQUAL == D3DCMP_LESSEQUAL && d3d::CMP_GREATER == D3DCMP_GREATER &&
                  d3d::CMP_NOTEQUAL == D3DCMP_NOTEQUAL && d3d::CMP_GREATEREQUAL == D3DCMP_GREATEREQUAL &&
                  d3d::CMP_ALWAYS == D3DCMP_ALWAYS,
              "compare functions");
static_assert(d3d::BLEND_ZERO == D3DBLEND_ZERO && d3d::BLEND_ONE == D3DBLEND_ONE &&
                  d3d::BLEND_SRCCOLOR == D3DBLEND_SRCCOLOR && d3d::BLEND_INVSRCCOLOR == D3DBLEND_INVSRCCOLOR &&
                  d3d::BLEND_SRCALPHA == D3DBLEND_SRCALPHA && d3d::BLEND_INVSRCALPHA == D3DBLEND_INVSRCALPHA &&
                  d3d::BLEND_DESTALPHA == D3DBLEND_DESTALPHA && d3d::BLEND_INVDESTALPHA == D3DBLEND_INVDESTALPHA &&
                  d3d::BLEND_DESTCOLOR == D3DBLEND_DESTCOLOR && d3d::BLEND_INVDESTCOLOR == D3DBLEND_INVDESTCOLOR &&
                  d3d::BLEND_SRCALPHASAT == D3DBLEND_SRCALPHASAT,
              "blend factors");
// The numbers have gaps (ADD is 7, SUBTRACT 10), so one matching entry proves nothing about the
// next.
static_assert(d3d::TOP_SELECTARG1 == D3DTOP_SELECTARG1 && d3d::TOP_MODULATE == D3DTOP_MODULATE &&
                  d3d::TOP_ADD == D3DTOP_ADD && d3d::TOP_SUBTRACT == D3DTOP_SUBTRACT &&
                  d3d::TOP_BLENDDIFFUSEALPHA == D3DTOP_BLENDDIFFUSEALPHA &&
                  d3d::TOP_BLENDTEXTUREALPHA == D3DTOP_BLENDTEXTUREALPHA &&
                  d3d::TOP_MODULATECOLOR_ADDALPHA == D3DTOP_MODULATECOLOR_ADDALPHA &&
                  d3d::TOP_MULTIPLYADD == D3DTOP_MULTIPLYADD && d3d::TOP_LERP == D3DTOP_LERP,
              "stage operations");
// The low four bits select the source and the higher bits are modifiers: TA_TEXTURE |
// TA_COMPLEMENT is 0x12, and masking with TA_SELECTMASK gives 0x02 back.
static_assert(d3d::TA_SELECTMASK == D3DTA_SELECTMASK && d3d::TA_DIFFUSE == D3DTA_DIFFUSE &&
                  d3d::TA_TEXTURE == D3DTA_TEXTURE && d3d::TA_TFACTOR == D3DTA_TFACTOR &&
                  d3d::TA_COMPLEMENT == D3DTA_COMPLEMENT && d3d::TA_ALPHAREPLICATE == D3DTA_ALPHAREPLICATE,
              "stage arguments");
