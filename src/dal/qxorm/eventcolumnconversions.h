#pragma once

// The timing columns that an event and its history row share, converted in
// one place so the two tables cannot drift apart.

namespace Vq::Kov3::Dal_QxORM::Convert {

template <typename Entity, typename Row>
void eventColumnsToRow(const Entity &entity, Row &row)
{
    row.setLastModifiedDate(entity.getLastModifiedDate());
    row.setRowIndex(entity.getRowIndex());
    row.setBibNumber(entity.getBibNumber());
    row.setRun(entity.getRun());
    row.setTicks(entity.getTicks());
    row.setTicksAux(entity.getTicksAux());
    row.setPhysicalChannel(entity.getPhysicalChannel());
    row.setLogicalChannel(entity.getLogicalChannel());
    row.setPenalty(entity.getPenalty());
    row.setRadioSpeed(entity.getRadioSpeed());
    row.setAux(entity.getAux());
    row.setFlag(entity.getFlag());
    row.setTimeCorrection(entity.getTimeCorrection());
    row.setExtra(entity.getExtra());
    row.setAux2(entity.getAux2());
    row.setDeviceId(entity.getDeviceId());
    row.setX(entity.getX());
    row.setY(entity.getY());
    row.setZ(entity.getZ());
    row.setidSync(entity.getIdSync());
    row.setSyncOrigin(entity.getSyncOrigin());
    row.setDeviceType(entity.getDeviceType());
    row.setDeviceSerialNumber(entity.getDeviceSerialNumber());
    row.setDeviceVersionNumber(entity.getDeviceVersionNumber());
}

template <typename Row, typename Entity>
void eventColumnsToEntity(const Row &row, Entity &entity)
{
    entity.setLastModifiedDate(row.getLastModifiedDate());
    entity.setRowIndex(row.getRowIndex());
    entity.setBibNumber(row.getBibNumber());
    entity.setRun(row.getRun());
    entity.setTicks(row.getTicks_());
    entity.setTicksAux(row.getTicksAux_());
    entity.setPhysicalChannel(row.getPhysicalChannel());
    entity.setLogicalChannel(row.getLogicalChannel());
    entity.setPenalty(row.getPenalty_());
    entity.setRadioSpeed(row.getRadioSpeed_());
    entity.setAux(row.getAux_());
    entity.setFlag(row.getFlag());
    entity.setTimeCorrection(row.getTimeCorrection_());
    entity.setExtra(row.getExtra_());
    entity.setAux2(row.getAux2_());
    entity.setDeviceId(row.getDeviceId_());
    entity.setX(row.getX_());
    entity.setY(row.getY_());
    entity.setZ(row.getZ_());
    entity.setIdSync(row.getidSync_());
    entity.setSyncOrigin(row.getSyncOrigin_());
    entity.setDeviceType(row.getDeviceType_());
    entity.setDeviceSerialNumber(row.getDeviceSerialNumber_());
    entity.setDeviceVersionNumber(row.getDeviceVersionNumber_());
}

} // namespace Vq::Kov3::Dal_QxORM::Convert
